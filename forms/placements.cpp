/*
 * Writes values into the lines of a filled-in form and adds sections behind it. Marks, counts,
 * right-aligned texts and amounts all end in put_text, which applies the line and column limits;
 * only the blanking of a title line and the end mark write slots directly. The shared state is the
 * TemplateBuffer, whose last line must be the end mark when a section opens. Closing a section
 * leaves a new end mark, on which the next one can open.
 */
#include "forms/placements.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "entry/amount_format.h"

namespace fiscora::forms {

namespace {
constexpr int kPersonalSection = 0;
constexpr int kNameCol = 2;
constexpr int kSsnCol = 64;
constexpr size_t kSsnChars = 11;
}  // namespace

// The terminator is located before writing and bounds the loop, so a line keeps its length.
// Characters left of column 1 are skipped without shifting the rest.
void put_text(TemplateBuffer& buffer, int line, int col, std::string_view text) {
  if (line < 0 || line >= kTemplateSlots) return;
  auto& slot = buffer.slots[static_cast<size_t>(line)];
  const int end = static_cast<int>(strnlen(slot.data(), kSlotBytes));
  for (size_t i = 0; i < text.size(); ++i) {
    const long c = static_cast<long>(col) + static_cast<long>(i);
    if (c < 1) continue;
    if (c >= end) break;
    // A zero byte would end the line early for later reads and writes.
    slot[static_cast<size_t>(c)] = text[i] == '\0' ? ' ' : text[i];
  }
}

// An 8-character text ending at 75 starts at 68; one too long for the space loses its first
// characters.
void put_right(TemplateBuffer& buffer, int line, int last_col, std::string_view text) {
  put_text(buffer, line, last_col + 1 - static_cast<int>(text.size()), text);
}

void put_mark(TemplateBuffer& buffer, int line, int col, const tax::Mark& mark) {
  if (mark[0] != '\0') put_text(buffer, line, col, std::string_view(mark.data(), 1));
}

void put_count(TemplateBuffer& buffer, int line, int col, int count) {
  std::array<char, 16> text{};
  const int n = std::snprintf(text.data(), text.size(), "%d", count);
  if (n > 0) put_text(buffer, line, col, std::string_view(text.data(), static_cast<size_t>(n)));
}

const char* amount_text(double value, AmountText& out) {
  std::array<char, entry::kAmountTextBytes> printed{};
  entry::AmountFormat format;
  const char* text = entry::format_amount(format, entry::print_two_decimals(value, printed));
  const size_t n = std::min(std::strlen(text), out.size() - 1);
  std::memcpy(out.data(), text, n);
  out[n] = '\0';
  return out.data();
}

void put_amount(TemplateBuffer& buffer, int line, int edge, double value) {
  AmountText text{};
  amount_text(value, text);
  // "(5.00)" on edge 75 runs from 71 to 76, which leaves its last digit at 75, as with "5.00".
  put_right(buffer, line, text[0] == '(' ? edge + 1 : edge, text.data());
}

int open_appended_section(TemplateBuffer& buffer, std::string_view title) {
  const int title_line = buffer.line_count - 1;
  auto& slot = buffer.slots[static_cast<size_t>(title_line)];
  // Column 0 keeps its marker while the one at column 1 is blanked, which leaves a page mark.
  for (int c = 1; c < kSlotChars; ++c) slot[static_cast<size_t>(c)] = ' ';
  slot[kSlotChars] = '\0';
  put_text(buffer, title_line, kNameCol, title);
  return title_line;
}

void close_appended_section(TemplateBuffer& buffer) {
  buffer.append_line();
  std::array<char, kAppendedLineChars - 1> rule{};
  rule.fill('=');
  put_text(buffer, buffer.line_count - 1, 1, std::string_view(rule.data(), rule.size()));
  buffer.append_line();
  auto& end_mark = buffer.slots[static_cast<size_t>(buffer.line_count - 1)];
  // Set directly because put_text skips column 0.
  end_mark[0] = kMarkerChar;
  end_mark[1] = kMarkerChar;
}

std::string_view field(const store::FieldStore& store, int section, int page, int person, int copy, int f) {
  return store::value_view(store, section, page, person, copy, f);
}

// The returned view points into `out`, which must outlive it. An empty spouse first name on a
// joint return gives "J. Doe & ".
std::string_view schedule_name(const store::FieldStore& store, const tax::ComputationResults& results,
                               std::array<char, 96>& out) {
  const auto initial = [&](int f) {
    const std::string_view v = field(store, kPersonalSection, 0, 0, 0, f);
    return v.empty() ? '\0' : v[0];
  };
  size_t n = 0;
  bool ended = false;
  const auto add_char = [&](char c) {
    if (ended) return;
    if (c == '\0') {
      ended = true;  // a "%c" of an empty name ends the text
      return;
    }
    if (n + 1 < out.size()) out[n++] = c;
  };
  const auto add = [&](std::string_view s) {
    for (char c : s) add_char(c);
  };
  add_char(initial(0));
  add(". ");
  add(field(store, kPersonalSection, 0, 0, 0, 2));
  if (results.filing_status == 2) {
    add(" & ");
    add_char(initial(4));
    add(". ");
    add(field(store, kPersonalSection, 0, 0, 0, 6));
  }
  out[n] = '\0';
  return {out.data(), n};
}

void put_schedule_name_line(TemplateBuffer& buffer, int line, const store::FieldStore& store,
                            const tax::ComputationResults& results) {
  std::array<char, 96> name{};
  put_text(buffer, line, kNameCol, schedule_name(store, results, name));
  const tax::SsnText& ssn = results.taxpayer_ssn;
  // Written after the name, so the number wins where a long name reaches column 64.
  put_text(buffer, line, kSsnCol, std::string_view(ssn.data(), strnlen(ssn.data(), kSsnChars)));
}

}  // namespace fiscora::forms
