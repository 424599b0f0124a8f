// The section definition loader: reads a section definition file (page
// lines "FORM n", up to 16 lines of screen text, "^", field-definition
// lines, "^^") into the definition tables of one section of the field store.
//
// Input beyond the tables is never written:
// - lines before the first FORM line and pages numbered beyond the
//   section's page count are skipped (up to the next FORM line; the
//   screen text / field block mode still follows their "^" and "^^");
// - screen text lines after the 16th of a page are skipped, longer lines
//   are cut to 79 characters;
// - numbers beyond what a line's table holds (30 per row, col, length and
//   type line, 2 for range, 1 for the count line) are ignored;
// - numbers are read from their leading digits, 0 without digits, and held
//   at 32767; field range entries are held inside 0..29;
// - a field count above 30 becomes 30, and a count whose values would end
//   beyond the 300-byte copy block is cut to the fields that fit.
// Words of a field-definition line are separated by blanks (runs of blanks
// count as one separator, a tab is part of a word).
#pragma once

#include <string_view>

#include "store/field_store.h"

namespace fiscora::store {

inline constexpr int kDefinitionLineChars = 127;  // a longer line comes in pieces
inline constexpr int kDefinitionMaxLines = 1000;

// Loads `file_name` into section `section` (0..4). Returns the screen line
// counter at the end; 0 when the file cannot be opened (or the section
// number is outside 0..4), which leaves the section's tables as they were.
int load_section_definition_file(FieldStore& store, const char* file_name, int section);

// The same over a file's text already in memory. The section's definition
// tables are cleared first.
int load_section_definition_text(FieldStore& store, std::string_view text, int section);

}  // namespace fiscora::store
