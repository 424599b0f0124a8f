// Printing the entry page on screen: its title, the screen text lines that
// are not rules and the values of the copy shown, where they stand on
// screen, as 14 lines of one print job.
#pragma once

#include <array>
#include <cstring>
#include <string_view>

#include "entry/page_copy.h"
#include "screen/toolkit.h"
#include "tax/computation_results.h"

namespace fiscora::entry {

inline constexpr int kPrintLines = 14;
inline constexpr int kPrintLineChars = 80;
inline constexpr const char* kPrintingMessage = " *** Printing *** ";
inline constexpr const char* kHelpLine = " <ARROWS>, <ENTER> next field, any other key edits, <F1> to print ";

// The print lines of a page, each NUL-terminated (a line can end before
// its 80th character, where its screen text line ends).
using PrintLines = std::array<std::array<char, kPrintLineChars + 1>, kPrintLines>;

// Builds the print lines of `page`. On Income pages field 0 is first set
// to the person's social security number, as when the page is drawn.
void build_print_lines(const PageCopy& page, const tax::ComputationResults& results, PrintLines& lines);

// Prints the page: 0 when done (also when the user stopped it after the
// first line), -1 when the user gave up at the first printer check and
// nothing was printed. The printout is one print job.
int entry_page_printout(screen::Toolkit& tk, const PageCopy& page, const tax::ComputationResults& results);

// The social security number shown in field 0 of the Income pages.
inline std::string_view person_ssn(const tax::ComputationResults& results, int person) {
  const tax::SsnText& ssn = person == 1 ? results.spouse_ssn : results.taxpayer_ssn;
  return {ssn.data(), strnlen(ssn.data(), ssn.size())};
}

}  // namespace fiscora::entry
