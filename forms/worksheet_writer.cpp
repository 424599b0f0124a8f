/*
 * Appends worksheet sections to the form's line buffer and records which places to highlight. A
 * section runs from begin through any mix of line, text, result and entered to end. The open_ flag
 * links them: begin sets it on success, and without it the other calls write nothing. Body rows
 * come from body_line, which holds back the slots that end needs for closing.
 */
#include "forms/worksheet_writer.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "forms/placements.h"

namespace fiscora::forms {

namespace {

constexpr int kNumberLastCol = 4;
constexpr int kLabelCol = 7;
constexpr int kTextCol = 7;
// Dot leaders end two columns before the widest amount.
constexpr int kLeaderEndCol = 60;
constexpr int kAmountHighlightWidth = 14;

}  // namespace

// Clearing open_ first means that after a failed begin the later calls of that section are dropped
// instead of landing in the form.
bool WorksheetWriter::begin(std::string_view title) {
  open_ = false;
  const int n = buffer_.line_count;
  if (n < 1 || !buffer_.is_end_mark(n - 1) || n + kClosingLines > kTemplateSlots) return false;
  highlights_.add_full_line(open_appended_section(buffer_, title));
  open_ = true;
  // Must follow open_ = true, since body_line refuses while no section is open.
  body_line();  // a blank line under the title
  return true;
}

int WorksheetWriter::body_line() {
  // The test is >= because the new line itself takes a slot. With 100 slots and 2 closing lines, a
  // count of 97 still grows to 98, while 98 is refused.
  if (!open_ || buffer_.line_count + kClosingLines >= kTemplateSlots || !buffer_.append_line()) return -1;
  return buffer_.line_count - 1;
}

void WorksheetWriter::line(std::string_view number, std::string_view label, double amount) {
  const int l = body_line();
  if (l < 0) return;
  put_right(buffer_, l, kNumberLastCol, number);
  put_text(buffer_, l, kLabelCol, label);
  // Dot leaders from a blank after the label up to the leader end.
  for (int c = kLabelCol + static_cast<int>(label.size()) + 1; c < kLeaderEndCol; c += 2) put_text(buffer_, l, c, ".");
  put_amount(buffer_, l, kRightColumn, amount);
  highlights_.add(l, kRightColumn - 12, kAmountHighlightWidth);
}

void WorksheetWriter::text(std::string_view text) {
  const int l = body_line();
  if (l >= 0) put_text(buffer_, l, kTextCol, text);
}

void WorksheetWriter::result(double amount, std::string_view destination) {
  AmountText value{};
  std::array<char, 96> line{};
  // The destination is passed with its length because a string_view need not end in a null. Text
  // beyond 95 characters is cut off.
  std::snprintf(line.data(), line.size(), "Result: %s to %.*s", amount_text(amount, value),
                static_cast<int>(destination.size()), destination.data());
  const int l = body_line();
  if (l < 0) return;
  put_text(buffer_, l, kTextCol, line.data());
  highlights_.add_full_line(l);
}

void WorksheetWriter::entered(std::string_view line_name, double entered_amount, double worksheet_amount) {
  // Amounts are doubles, so less than half a cent apart counts as equal: 100.00 and 100.004 write
  // nothing, 100.00 and 100.01 do.
  if (std::fabs(entered_amount - worksheet_amount) < 0.005) return;
  AmountText entered{};
  AmountText worksheet{};
  std::array<char, 96> first{};
  std::array<char, 96> second{};
  std::snprintf(first.data(), first.size(), "Entered on %.*s: %s, which the return uses;",
                static_cast<int>(line_name.size()), line_name.data(), amount_text(entered_amount, entered));
  std::snprintf(second.data(), second.size(), "this worksheet gives %s.", amount_text(worksheet_amount, worksheet));
  // Each sentence takes its own slot, so with one slot left the first stands alone.
  for (const auto& text : {first, second}) {
    const int l = body_line();
    if (l < 0) return;
    put_text(buffer_, l, kTextCol, text.data());
    highlights_.add_full_line(l);
  }
}

void WorksheetWriter::end() {
  if (!open_) return;
  open_ = false;
  close_appended_section(buffer_);  // body_line kept its two slots free
}

}  // namespace fiscora::forms
