// The text of a return data file, without screen or files: the writer that
// lists every value of a field store and the reader that puts such a text
// back into a store. Usable by any program that holds a FieldStore.
//
// Format: the signature line "FSCORA92"; for every page with data, in
// section and page order, a header line "%3d%3d" (section, page), preceded
// by a "^" line for every page after the first, and value lines
// "%3d%3d%3d %s" (person, copy, field, value); a final "^" line. The
// writer ends lines with CR LF; the reader takes CR LF or LF.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/field_store.h"

namespace fiscora::store {

inline constexpr std::string_view kReturnSignature = "FSCORA92";
inline constexpr int kReturnLineChars = 79;  // a longer line comes in pieces
inline constexpr int kReturnMaxLines = 2000;

// Which values are listed: a copy block is written when one of its fields
// (field 0 of Income pages not counted) is neither empty nor "0.00"; in
// such a block every field is written unless it is empty, "0.00" or "99".
// A value is cut at a carriage return or line feed, which a line cannot
// hold. Returns true (the text always fits).
bool write_return_data(const FieldStore& store, std::string& out);

struct ReadOutcome {
  bool accepted = false;  // the first line that counts begins with the signature
  int lines = 0;          // line pieces read, the ignored ones included
  int values = 0;         // values stored
  int skipped = 0;        // value and header lines that were not taken
  // Per section, bit p set when page p received a value.
  std::array<uint16_t, kSections> pages_with_values{};
};

// Reads a return data file's text into the store, without clearing it.
// At most 2000 line pieces of at most 79 characters (plus the line end)
// are read; a piece beginning with three blanks is ignored. After the
// signature line:
// - a "^" line where a header line is expected leaves it expected;
// - a header line needs two numbers (digits only) as its first two words;
//   without them, or for a page outside the store, the value lines up to
//   the next "^" are skipped;
// - a value line needs three numbers, a blank and a non-empty value; lines
//   for a person, copy or field outside the store or the page's field count
//   are skipped; a value longer than its field is cut;
// - the rest of a line longer than 79 characters is not read as a line of
//   its own (a value that long comes back cut).
// When `backup_text` is given it receives, for an accepted text, the
// signature line and every further line piece read, as they stand.
ReadOutcome read_return_data(FieldStore& store, std::string_view file_text, std::string* backup_text);

// What a file's text is before it is read: a return data file (its first
// line that counts begins with the signature), and one that the reader takes
// whole (its line pieces, ignored ones included, end within the 2000 the
// reader reads; a text read in part would lose its rest at the next save).
struct ReturnTextCheck {
  bool accepted = false;
  bool whole = false;
};
ReturnTextCheck check_return_text(std::string_view file_text);

}  // namespace fiscora::store
