#include "forms/worksheet_writer.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "forms/placements.h"

namespace fiscora::forms {

namespace {

constexpr int kTitleCol = 2;
constexpr int kNumberLastCol = 4;
constexpr int kLabelCol = 7;
constexpr int kTextCol = 7;
// Dot leaders end two columns before the widest amount.
constexpr int kLeaderEndCol = 60;
constexpr int kAmountHighlightWidth = 14;
// Every section ends with the rule line and the end mark.
constexpr int kClosingLines = 2;

}  // namespace

bool WorksheetWriter::begin(std::string_view title) {
  open_ = false;
  const int n = buffer_.line_count;
  if (n < 1 || !buffer_.is_end_mark(n - 1) || n + kClosingLines > kTemplateSlots) return false;
  // The end mark becomes the title line, a page mark: the section starts a
  // page of its own on paper.
  auto& slot = buffer_.slots[static_cast<size_t>(n - 1)];
  for (int c = 1; c < kSlotChars; ++c) slot[static_cast<size_t>(c)] = ' ';
  slot[kSlotChars] = '\0';
  put_text(buffer_, n - 1, kTitleCol, title);
  highlights_.add_full_line(n - 1);
  open_ = true;
  body_line();  // a blank line under the title
  return true;
}

int WorksheetWriter::body_line() {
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
  std::snprintf(line.data(), line.size(), "Result: %s to %.*s", amount_text(amount, value),
                static_cast<int>(destination.size()), destination.data());
  const int l = body_line();
  if (l < 0) return;
  put_text(buffer_, l, kTextCol, line.data());
  highlights_.add_full_line(l);
}

void WorksheetWriter::entered(std::string_view line_name, double entered_amount, double worksheet_amount) {
  if (std::fabs(entered_amount - worksheet_amount) < 0.005) return;
  AmountText entered{};
  AmountText worksheet{};
  std::array<char, 96> first{};
  std::array<char, 96> second{};
  std::snprintf(first.data(), first.size(), "Entered on %.*s: %s, which the return uses;",
                static_cast<int>(line_name.size()), line_name.data(), amount_text(entered_amount, entered));
  std::snprintf(second.data(), second.size(), "this worksheet gives %s.", amount_text(worksheet_amount, worksheet));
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
  // The closing lines were kept free by body_line.
  buffer_.append_line();
  std::array<char, kAppendedLineChars - 1> rule{};
  rule.fill('=');
  put_text(buffer_, buffer_.line_count - 1, 1, std::string_view(rule.data(), rule.size()));
  buffer_.append_line();
  auto& end_mark = buffer_.slots[static_cast<size_t>(buffer_.line_count - 1)];
  end_mark[0] = kMarkerChar;
  end_mark[1] = kMarkerChar;
}

}  // namespace fiscora::forms
