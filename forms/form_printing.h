// The printed transfer copy of a form: its lines as they stand in the
// template buffer, every page ended by two empty lines, the footer and a
// form feed, every page after a page mark begun with two empty lines and
// the four heading lines. Code page 437 bytes for the printer, or UTF-8
// with the template's and the return's characters as the screen shows them
// (a control byte in a text as its stand-in); one form per print job.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

inline constexpr const char* kTransferFooter = "*** TRANSFER FORM NOT TO BE FILED WITH THE IRS ***";
inline constexpr char kFormFeed = '\f';

// Appends what template line `line` prints: an ordinary line as it stands
// (column 0 included) and a line feed; at a page mark the footer and form
// feed and then, unless it is the end mark, two empty lines, the heading
// lines `heading_start` .. `heading_start` + 3 and the page-mark line with
// a blank for its "^".
void append_print_line(const TemplateBuffer& buffer, int heading_start, int line, std::string& out);

// Appends the whole form: lines 0 .. line count - 1.
void append_form_printout(const TemplateBuffer& buffer, int heading_start, std::string& out);

// A template's lines in UTF-8, made once for many printouts of forms
// filled in from it: a line the fill-in left as the template has it is
// copied from here instead of converted again.
struct PrintoutLines {
  const TemplateBuffer* parsed = nullptr;
  std::vector<std::string> utf8;  // per line of `parsed`

  explicit PrintoutLines(const TemplateBuffer& from);
};

// The whole form in UTF-8: the room it needs at most, and the printout
// written into that room (returns its end). With `lines` (made from the
// template `buffer` was filled from), unchanged lines are copied.
std::size_t form_printout_utf8_bound(const TemplateBuffer& buffer, int heading_start);
char* put_form_printout_utf8(const TemplateBuffer& buffer, int heading_start, char* out,
                             const PrintoutLines* lines = nullptr);

// Exactly the bytes the viewer prints for form `form_index` (0 Form 1040,
// 1 Schedule A, 2 Schedule B, 3 Schedule D): its template read from
// `template_dir`, filled in from `store` and `results`, printed into
// `out`. False (and `out` unchanged) when there is no such form or its
// template cannot be opened. With `name`, also the taxpayer's name as the
// form shows it (see printout_title.h).
bool print_form_text(int form_index, const char* template_dir, const store::FieldStore& store,
                     const tax::ComputationResults& results, std::string& out, std::string* name = nullptr);

// The same with the template's text already in memory.
bool print_form_from_text(int form_index, std::string_view template_text, const store::FieldStore& store,
                          const tax::ComputationResults& results, std::string& out, std::string* name = nullptr);

}  // namespace fiscora::forms
