// How the fill-ins write into the template line buffer: texts from a
// column, texts ending on a column, check marks, counts and computed
// amounts on an amount column. Nothing is written into the marker column
// or past a line's last character, so a value can neither make a page mark
// nor run into the next line.
#pragma once

#include <array>
#include <string_view>

#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// Right edges of the amount columns of Form 1040 and the schedules.
inline constexpr int kRightColumn = 75;
inline constexpr int kInnerColumn = 58;
inline constexpr int kLeftColumn = 37;

// Room for any amount text (see entry/amount_format.h) and its terminator.
using AmountText = std::array<char, 32>;

// The text from `col` on.
void put_text(TemplateBuffer& buffer, int line, int col, std::string_view text);
// The text with its last character at `last_col`.
void put_right(TemplateBuffer& buffer, int line, int last_col, std::string_view text);
// The first character of a mark; an empty mark writes nothing.
void put_mark(TemplateBuffer& buffer, int line, int col, const tax::Mark& mark);
// A count as decimal digits.
void put_count(TemplateBuffer& buffer, int line, int col, int count);

// A computed amount in its display form ("3,600.00", "(5.00)", "0.00").
const char* amount_text(double value, AmountText& out);
// A computed amount ending on `edge`, or on edge + 1 when it shows in
// parentheses, so that the digits of losses and gains line up.
void put_amount(TemplateBuffer& buffer, int line, int edge, double value);

// Sections appended behind a form (the Schedule A sheets, the worksheets):
// each turns the end mark into its title line, a page mark with `title` at
// column 2, so that it starts a page of its own on paper; columns 1 to 78
// become blanks, also when the end mark was an appended line. Returns the
// title line.
int open_appended_section(TemplateBuffer& buffer, std::string_view title);
// Closes such a section: a line of "=" and a new end mark behind it. The
// caller has kept the two slots free (kClosingLines).
void close_appended_section(TemplateBuffer& buffer);
inline constexpr int kClosingLines = 2;

// A value of the field store (empty outside the store).
std::string_view field(const store::FieldStore& store, int section, int page, int person, int copy, int field);

// The name line of the schedules: "J. Doe", or on a joint return
// "J. Doe & M. Doe", from the first and last name parts of taxpayer and
// spouse; an empty first name ends the text where its initial would be.
std::string_view schedule_name(const store::FieldStore& store, const tax::ComputationResults& results,
                               std::array<char, 96>& out);
// Name at (line, 2) and the taxpayer's number (at most 11 characters) at (line, 64).
void put_schedule_name_line(TemplateBuffer& buffer, int line, const store::FieldStore& store,
                            const tax::ComputationResults& results);

}  // namespace fiscora::forms
