#include "forms/fill_schedule_d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "forms/placements.h"
#include "tax/amount.h"

namespace fiscora::forms {

namespace {

constexpr int kCapitalGainsSection = 2;
constexpr int kNameLine = 5;

// Right edges of the amount columns (d) to (g).
constexpr int16_t D = 21;
constexpr int16_t E = 39;
constexpr int16_t F = 57;
constexpr int16_t G = 75;

// Highlight area of an amount on edge e: e - 11 .. e + 2, or e - 11 .. e
// for the narrow ones.
constexpr int kAmountWidth = 14;
constexpr int kNarrowWidth = 12;

struct AmountPlacement {
  int16_t entry;
  int16_t line;
  int16_t edge;
};

// Entries 0 to 35 of `schedule_d_lines`.
constexpr std::array<AmountPlacement, 36> kFormAmounts{{
    {0, 30, D},  {1, 30, F},  {2, 30, G},  {3, 33, D},  {4, 36, D},  {5, 36, E},  {6, 36, F},  {7, 36, G},
    {8, 39, G},  {9, 41, G},  {10, 43, G}, {11, 46, G}, {12, 48, F}, {13, 50, F}, {14, 50, G}, {15, 52, G},
    {16, 74, D}, {17, 74, F}, {18, 74, G}, {19, 77, D}, {20, 80, D}, {21, 80, E}, {22, 80, F}, {23, 80, G},
    {24, 83, G}, {25, 85, G}, {26, 87, G}, {27, 90, G}, {28, 91, G}, {29, 92, G}, {30, 94, F}, {31, 96, F},
    {32, 96, G}, {33, 98, G}, {34, 104, G}, {35, 111, G},
}};

// Gain-or-loss entries: a loss shows as its magnitude in column (f).
constexpr bool gain_or_loss(int entry) { return entry == 10 || entry == 11 || entry == 26 || entry == 27; }
constexpr bool narrow_area(int entry) { return entry == 13 || entry == 31 || entry == 35; }
// Line 20, the allowed capital loss: held as a positive amount, shown as the
// (loss) it is, as on Form 1040 line 13.
constexpr int kAllowedLossEntry = 35;

// Maximum capital gains rate worksheet, in use when entry 44 is above 0.
constexpr std::array<AmountPlacement, 9> kRateWorksheet{{
    {36, 126, G}, {37, 127, G}, {38, 128, G}, {39, 132, G}, {40, 133, G},
    {41, 134, G}, {42, 137, G}, {43, 138, G}, {44, 140, G},
}};

// Capital loss carryover worksheet, in use when entry 53 or 60 is above 0.
constexpr std::array<AmountPlacement, 16> kCarryoverWorksheet{{
    {45, 145, G}, {46, 146, G}, {47, 147, G}, {48, 148, G}, {49, 151, G}, {50, 152, F}, {51, 153, F}, {52, 154, G},
    {53, 157, G}, {54, 160, G}, {55, 161, F}, {56, 163, E}, {57, 165, E}, {58, 167, F}, {59, 168, G}, {60, 171, G},
}};

// The totals of the form again under each continuation area, without the
// shift of negative amounts.
constexpr std::array<AmountPlacement, 14> kContinuationTotals{{
    {0, 200, D}, {1, 200, F}, {2, 200, G},
    {16, 222, D}, {17, 222, F}, {18, 222, G},
    {4, 263, D}, {5, 263, E}, {6, 263, F}, {7, 263, G},
    {20, 301, D}, {21, 301, E}, {22, 301, F}, {23, 301, G},
}};

// Lines highlighted in full: the name line, the transaction rows on the
// form and in the continuation areas, and two lines of the form.
struct LineRange {
  int16_t first;
  int16_t last;
};
constexpr std::array<LineRange, 9> kFullLines{{
    {5, 5}, {15, 28}, {59, 72}, {35, 35}, {79, 79}, {185, 198}, {207, 220}, {234, 261}, {272, 299},
}};

// The transaction lists, by page of the Capital Gains section.
struct TransactionList {
  int16_t form_start;
  int16_t continuation_start;
  bool switches;  // seven rows on the form, then the continuation area
};
constexpr std::array<TransactionList, 4> kListOfPage{{
    {15, 185, true},    // page 0: short-term, first list
    {234, 234, false},  // page 1: short-term, second list
    {59, 207, true},    // page 2: long-term, first list
    {272, 272, false},  // page 3: long-term, second list
}};
constexpr int kPages = 4;
constexpr int kCopies = 14;
constexpr int kLinesOnTheForm = 14;
constexpr int kDescriptionField = 0;
constexpr int kDescriptionFrontField = 1;
constexpr int kDateField = 2;
constexpr int kSalesField = 3;
constexpr int kAcquiredField = 5;
constexpr int kCostField = 6;
constexpr int kDescriptionCol = 7;
constexpr int kAcquiredCol = 44;
constexpr int kDateCol = 62;

void put_worksheet(const std::array<double, tax::kScheduleDLines>& d, const AmountPlacement* first,
                   const AmountPlacement* last, TemplateBuffer& buffer, HighlightTable& highlights) {
  for (const AmountPlacement* p = first; p != last; ++p) {
    put_amount(buffer, p->line, p->edge, d[static_cast<size_t>(p->entry)]);
    highlights.add(p->line, p->edge - 11, kAmountWidth);
  }
}

void put_transaction(const store::FieldStore& store, int page, int copy, int line, TemplateBuffer& buffer) {
  const auto value = [&](int f) { return field(store, kCapitalGainsSection, page, 0, copy, f); };
  const std::string_view description = value(kDescriptionField);
  const std::string_view front = value(kDescriptionFrontField);
  std::array<char, 160> text{};
  const int n = front.empty() ? std::snprintf(text.data(), text.size(), "%.*s", static_cast<int>(description.size()),
                                              description.data())
                              : std::snprintf(text.data(), text.size(), "%.*s %.*s", static_cast<int>(front.size()),
                                              front.data(), static_cast<int>(description.size()), description.data());
  if (n > 0) put_text(buffer, line, kDescriptionCol, std::string_view(text.data(), std::min(static_cast<size_t>(n), text.size() - 1)));
  put_text(buffer, line, kAcquiredCol, value(kAcquiredField));
  put_text(buffer, line, kDateCol, value(kDateField));

  const std::string_view sales = value(kSalesField);
  const std::string_view cost = value(kCostField);
  put_right(buffer, line + 1, D, sales.empty() ? "0.00" : sales);
  put_right(buffer, line + 1, E, cost.empty() ? "0.00" : cost);
  const auto amount = [](std::string_view t) { return t.empty() ? 0.0 : tax::parse_amount(t.data(), t.size()); };
  double gain = amount(sales) - amount(cost);
  // No loss is allowed for a row marked with "*" (the computation does the same).
  if (description.starts_with('*') && gain < 0) gain = 0.0;
  AmountText magnitude{};
  put_right(buffer, line + 1, gain < 0 ? F : G, amount_text(std::fabs(gain), magnitude));
}

}  // namespace

int fill_schedule_d(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights) {
  highlights.clear();
  const auto& d = results.schedule_d_lines;

  // 1. The form's amounts.
  for (const AmountPlacement& p : kFormAmounts) {
    double value = d[static_cast<size_t>(p.entry)];
    if (p.entry == kAllowedLossEntry && value != 0.0) value = -value;
    int edge = p.edge;
    int width = narrow_area(p.entry) ? kNarrowWidth : kAmountWidth;
    if (gain_or_loss(p.entry) && value < 0) {
      edge = F;
      AmountText text{};
      put_right(buffer, p.line, edge, amount_text(-value, text));
    } else {
      put_amount(buffer, p.line, edge, value);
      // A narrow area takes in the closing parenthesis of a loss.
      if (narrow_area(p.entry) && value < 0) ++width;
    }
    highlights.add(p.line, edge - 11, width);
  }

  // 2., 3. The worksheets, only when in use.
  if (d[44] > 0) put_worksheet(d, kRateWorksheet.begin(), kRateWorksheet.end(), buffer, highlights);
  if (d[53] > 0 || d[60] > 0)
    put_worksheet(d, kCarryoverWorksheet.begin(), kCarryoverWorksheet.end(), buffer, highlights);

  // 4. Continuation totals.
  for (const AmountPlacement& p : kContinuationTotals) {
    AmountText text{};
    put_right(buffer, p.line, p.edge, amount_text(d[static_cast<size_t>(p.entry)], text));
    highlights.add(p.line, p.edge - 11, kAmountWidth);
  }

  // 5. Name and number.
  put_schedule_name_line(buffer, kNameLine, store, results);
  for (const LineRange& range : kFullLines) highlights.add_full_lines(range.first, range.last);

  // 6. Transactions; copies without a description take no lines.
  for (int page = 0; page < kPages; ++page) {
    const TransactionList& list = kListOfPage[static_cast<size_t>(page)];
    int counter = 0;
    bool continued = false;
    for (int copy = 0; copy < kCopies; ++copy) {
      if (field(store, kCapitalGainsSection, page, 0, copy, kDescriptionField).empty()) continue;
      const int start = continued ? list.continuation_start : list.form_start;
      put_transaction(store, page, copy, start + counter, buffer);
      counter += 2;
      if (list.switches && !continued && counter >= kLinesOnTheForm) {
        continued = true;
        counter = 0;
      }
    }
  }
  return 0;
}

}  // namespace fiscora::forms
