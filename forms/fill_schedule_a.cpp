#include "forms/fill_schedule_a.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "forms/placements.h"

namespace fiscora::forms {

namespace {

constexpr int kDeductionsSection = 3;

struct AmountPlacement {
  int16_t line;
  int16_t edge;
};
constexpr int16_t L = kLeftColumn;
constexpr int16_t I = kInnerColumn;
constexpr int16_t R = kRightColumn;

// `schedule_a_lines` entries 0 to 26: Schedule A lines 1 to 26.
constexpr std::array<AmountPlacement, tax::kScheduleALines> kAmounts{{
    {9, I},  {11, L}, {12, I}, {14, R}, {17, I}, {18, I}, {22, I}, {23, R}, {27, I},
    {35, I}, {37, I}, {39, I}, {40, R}, {46, I}, {48, I}, {49, I}, {50, R}, {54, R},
    {58, R}, {66, I}, {71, I}, {72, I}, {74, L}, {75, I}, {77, R}, {82, R}, {90, R},
}};

constexpr int kNameLine = 5;
// Gifts over the limit of line 16, carried to the next year.
constexpr int kGiftCarryoverLine = 45;
// Payees of home mortgage interest not reported on Form 1098.
constexpr int kPayeeEntry = 9;
constexpr int kPayeePage = 5;
constexpr int kPayeeFirstLine = 32;
constexpr int kPayeeCol = 7;
constexpr int kPayeeHighlightWidth = 34;
constexpr int kCopies = 4;
// Lines just above the amounts the sheets list.
constexpr std::array<int16_t, 4> kSheetReferenceLines{21, 65, 70, 81};

struct Sheet {
  const char* title;
  int16_t entry;  // of `schedule_a_lines`
  int16_t page;   // the Deductions list page
  int16_t rows;   // per copy
};
constexpr std::array<Sheet, 4> kSheets{{
    {"SHEET A-1: LIST OF OTHER TAXES YOU PAID:", 6, 3, 8},
    {"SHEET A-2: LIST OF UNREIMBURSED EMPLOYEE EXPENSES:", 19, 9, 8},
    {"SHEET A-3: LIST OF OTHER EXPENSES:", 20, 10, 8},
    {"SHEET A-4: LIST OF OTHER MISCELLANEOUS DEDUCTIONS:", 25, 11, 8},
}};
constexpr int kDescriptionCol = 7;
constexpr int kItemAmountLastCol = 39;
constexpr int kTotalCol = 57;

void produce_sheet(const Sheet& sheet, const store::FieldStore& store, const tax::ComputationResults& results,
                   TemplateBuffer& buffer, HighlightTable& highlights) {
  open_appended_section(buffer, sheet.title);

  for (int copy = 0; copy < kCopies; ++copy) {
    for (int row = 0; row < sheet.rows; ++row) {
      int row_line = -1;
      for (int m = 0; m < 2; ++m) {
        const std::string_view text = field(store, kDeductionsSection, sheet.page, 0, copy, 2 * row + m);
        if (text.empty()) continue;
        if (row_line < 0) {
          // Rows that would leave no room for the sheet's closing lines are dropped.
          if (buffer.line_count + kClosingLines >= kTemplateSlots || !buffer.append_line()) continue;
          row_line = buffer.line_count - 1;
        }
        if (m == 0) {
          put_text(buffer, row_line, kDescriptionCol, text);
        } else {
          put_right(buffer, row_line, kItemAmountLastCol, text);
        }
        highlights.add(row_line, 1, kFullLineWidth, true);
      }
    }
  }

  AmountText amount{};
  std::array<char, 48> total{};
  std::snprintf(total.data(), total.size(), "Total%14s", amount_text(results.schedule_a_lines[sheet.entry], amount));
  put_text(buffer, buffer.line_count - 1, kTotalCol, total.data());

  close_appended_section(buffer);
}

}  // namespace

int fill_schedule_a(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights) {
  highlights.clear();
  const auto& lines = results.schedule_a_lines;

  for (size_t i = 0; i < kAmounts.size(); ++i) {
    put_amount(buffer, kAmounts[i].line, kAmounts[i].edge, lines[i]);
    highlights.add(kAmounts[i].line, kAmounts[i].edge - 12, 14);
  }

  if (results.gift_carryover > 0) {
    put_amount(buffer, kGiftCarryoverLine, I, results.gift_carryover);
    highlights.add(kGiftCarryoverLine, I - 12, 14);
  }

  put_schedule_name_line(buffer, kNameLine, store, results);

  for (int k = 0; k < kCopies; ++k) {
    highlights.add(kPayeeFirstLine + k, kPayeeCol, kPayeeHighlightWidth);
    if (lines[kPayeeEntry] == 0.0) continue;
    put_text(buffer, kPayeeFirstLine + k, kPayeeCol, field(store, kDeductionsSection, kPayeePage, 0, k, 0));
  }
  highlights.add_full_line(kNameLine);
  for (int16_t line : kSheetReferenceLines) highlights.add_full_line(line);

  // The sheets go behind the form, each in place of the end mark; a
  // template without its end mark, or without room for a sheet's title
  // and closing lines, gets no sheets.
  for (const Sheet& sheet : kSheets) {
    if (lines[sheet.entry] == 0.0) continue;
    const int n = buffer.line_count;
    if (n < 1 || !buffer.is_end_mark(n - 1) || n + kClosingLines > kTemplateSlots) continue;
    produce_sheet(sheet, store, results, buffer, highlights);
  }
  return 0;
}

}  // namespace fiscora::forms
