#include "forms/fill_1040.h"

#include <array>
#include <string_view>

#include "forms/placements.h"

namespace fiscora::forms {

namespace {

constexpr int kPersonalSection = 0;
// Lines after this one are filled in but not highlighted.
constexpr int kLastHighlightedLine = 160;
constexpr int kAmountHighlightWidth = 14;  // E - 12 .. E + 1

// A Personal Information field and where its text goes.
struct TextPlacement {
  int8_t page;
  int8_t field;
  int16_t line;
  int16_t col;
  int16_t width;  // of its highlight area
  bool spouse;    // shown on joint and separate returns only
};

constexpr std::array<TextPlacement, 23> kPersonalPlacements{{
    // Label: names, numbers, address, Presidential Election Campaign.
    {0, 0, 6, 3, 20, false},
    {0, 1, 6, 25, 1, false},
    {0, 2, 6, 38, 20, false},
    {0, 3, 6, 58, 11, false},
    {0, 4, 8, 3, 20, true},
    {0, 5, 8, 25, 1, true},
    {0, 6, 8, 38, 20, true},
    {0, 7, 8, 58, 11, true},
    {0, 8, 10, 3, 43, false},
    {0, 9, 10, 58, 12, false},
    {0, 10, 12, 3, 43, false},
    {0, 11, 12, 58, 5, false},
    {0, 12, 14, 59, 1, false},
    {0, 14, 14, 68, 1, false},
    {0, 13, 15, 59, 1, true},
    {0, 15, 15, 68, 1, true},
    // Status: the filing status boxes, the name and year entries.
    {1, 0, 18, 7, 1, false},
    {1, 1, 19, 7, 1, false},
    {1, 2, 20, 7, 1, false},
    {1, 3, 22, 7, 1, false},
    {1, 4, 24, 21, 40, false},
    {1, 5, 25, 7, 1, false},
    {1, 6, 25, 70, 4, false},
}};

// Exemptions: boxes 6a and 6b.
constexpr TextPlacement kBox6a{2, 0, 28, 7, 1, false};
constexpr TextPlacement kBox6b{2, 1, 31, 7, 1, true};

// Line 6c: twelve dependents in rows of five fields, four rows per page.
struct DependentRows {
  int8_t page;
  int8_t first_field;
  int16_t first_line;
};
constexpr std::array<DependentRows, 3> kDependentPages{{{2, 2, 37}, {3, 0, 41}, {4, 0, 45}}};
constexpr int kDependentRowsPerPage = 4;
struct Column {
  int16_t col;
  int16_t width;
};
constexpr std::array<Column, 5> kDependentColumns{{{7, 25}, {29, 1}, {34, 11}, {48, 13}, {72, 2}}};

// Exemption counts, all at column 74.
constexpr int kCountCol = 74;
constexpr std::array<int16_t, 5> kCountLines{52, 54, 55, 56, 58};

struct MarkPlacement {
  int16_t line;
  int16_t col;
};
constexpr std::array<MarkPlacement, 6> kLine33Marks{{{112, 20}, {112, 47}, {113, 20}, {113, 47}, {117, 48}, {121, 48}}};
constexpr std::array<MarkPlacement, 4> kTaxMethodMarks{{{143, 11}, {143, 27}, {144, 11}, {144, 31}}};
constexpr std::array<MarkPlacement, 2> kAdditionalTaxMarks{{{147, 11}, {147, 28}}};
constexpr MarkPlacement kWithholdingMark{179, 40};
constexpr MarkPlacement kBoxCount{115, 48};

struct AmountPlacement {
  int16_t line;
  int16_t edge;
};
constexpr int16_t R = kRightColumn;
constexpr int16_t I = kInnerColumn;

// `income_lines` entries 0 to 29: Form 1040 lines 7 to 31.
constexpr std::array<AmountPlacement, tax::kIncomeLines> kIncomeAmounts{{
    {61, R}, {62, R}, {65, I}, {66, R}, {68, R}, {69, R}, {70, R}, {71, R}, {72, R}, {73, R},
    {74, I}, {75, R}, {76, I}, {77, R}, {79, R}, {80, R}, {81, R}, {82, I}, {83, R}, {84, R},
    {87, R}, {90, I}, {91, I}, {92, I}, {94, I}, {96, I}, {98, I}, {99, I}, {101, R}, {108, R},
}};

// `tax_lines` entries 0 to 30: Form 1040 lines 32 to 64.
constexpr std::array<AmountPlacement, tax::kTaxLines> kTaxAmounts{{
    {111, R}, {134, R}, {135, R}, {139, R}, {141, R}, {145, I}, {145, R}, {147, R}, {148, R}, {152, I}, {154, I},
    {156, I}, {159, I}, {160, R}, {162, R}, {165, R}, {166, R}, {168, R}, {170, R}, {172, R}, {174, R}, {175, R},
    {179, I}, {181, I}, {182, I}, {184, I}, {186, I}, {188, I}, {190, R}, {194, R}, {204, R},
}};

bool spouse_shown(const tax::ComputationResults& results) {
  return results.filing_status == 2 || results.filing_status == 3;
}

void put_field(TemplateBuffer& buffer, std::string_view value, int line, int col) {
  if (value.empty() || value == "99") return;
  put_text(buffer, line, col, value);
}

void add_amount_area(HighlightTable& highlights, const AmountPlacement& p) {
  if (p.line <= kLastHighlightedLine) highlights.add(p.line, p.edge - 12, kAmountHighlightWidth);
}

}  // namespace

int fill_1040(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
              HighlightTable& highlights) {
  highlights.clear();
  const auto personal = [&](int page, int f) { return field(store, kPersonalSection, page, 0, 0, f); };
  const bool spouse = spouse_shown(results);

  // 1. Personal Information entries, page by page and field by field.
  for (const TextPlacement& p : kPersonalPlacements) {
    highlights.add(p.line, p.col, p.width);
    if (p.spouse && !spouse) continue;
    put_field(buffer, personal(p.page, p.field), p.line, p.col);
  }
  for (const TextPlacement& p : {kBox6a, kBox6b}) highlights.add(p.line, p.col, p.width);
  if (!tax::is_marked(results.line33_marks[tax::line33::dependent]))
    put_field(buffer, personal(kBox6a.page, kBox6a.field), kBox6a.line, kBox6a.col);
  if (spouse) put_field(buffer, personal(kBox6b.page, kBox6b.field), kBox6b.line, kBox6b.col);
  for (const DependentRows& rows : kDependentPages) {
    for (int k = 0; k < kDependentRowsPerPage; ++k) {
      const int line = rows.first_line + k;
      for (size_t c = 0; c < kDependentColumns.size(); ++c) {
        const Column& column = kDependentColumns[c];
        highlights.add(line, column.col, column.width);
        put_field(buffer, personal(rows.page, rows.first_field + 5 * k + static_cast<int>(c)), line, column.col);
      }
    }
  }

  // 2. Exemption counts.
  for (size_t i = 0; i < kCountLines.size(); ++i) {
    put_count(buffer, kCountLines[i], kCountCol, results.exemption_counts[i]);
    highlights.add(kCountLines[i], kCountCol, 2);
  }

  // 3. Income amounts.
  for (size_t i = 0; i < kIncomeAmounts.size(); ++i) {
    put_amount(buffer, kIncomeAmounts[i].line, kIncomeAmounts[i].edge, results.income_lines[i]);
    add_amount_area(highlights, kIncomeAmounts[i]);
  }

  // 4. Line 33 marks; the spouse's only when box 6b is checked on a joint
  // or separate return.
  const bool spouse_box = spouse && personal(kBox6b.page, kBox6b.field) == "X";
  for (size_t i = 0; i < kLine33Marks.size(); ++i) {
    const MarkPlacement& p = kLine33Marks[i];
    highlights.add(p.line, p.col, 1);
    const bool spouse_mark = i == tax::line33::spouse_65 || i == tax::line33::spouse_blind;
    if (spouse_mark && !spouse_box) continue;
    put_mark(buffer, p.line, p.col, results.line33_marks[i]);
  }

  // 5., 6. Line 38 and line 39 boxes.
  for (size_t i = 0; i < kTaxMethodMarks.size(); ++i) {
    put_mark(buffer, kTaxMethodMarks[i].line, kTaxMethodMarks[i].col, results.tax_method_marks[i]);
    highlights.add(kTaxMethodMarks[i].line, kTaxMethodMarks[i].col, 1);
  }
  for (size_t i = 0; i < kAdditionalTaxMarks.size(); ++i) {
    put_mark(buffer, kAdditionalTaxMarks[i].line, kAdditionalTaxMarks[i].col, results.additional_tax_marks[i]);
    highlights.add(kAdditionalTaxMarks[i].line, kAdditionalTaxMarks[i].col, 1);
  }

  // 7. The line 54 box for Forms 1099 (not highlighted).
  put_mark(buffer, kWithholdingMark.line, kWithholdingMark.col, results.withholding_1099_mark);

  // 8. Line 33a box count.
  put_count(buffer, kBoxCount.line, kBoxCount.col, results.age_blind_box_count);
  highlights.add(kBoxCount.line, kBoxCount.col, 2);

  // 9. Tax, credits and payments.
  for (size_t i = 0; i < kTaxAmounts.size(); ++i) {
    put_amount(buffer, kTaxAmounts[i].line, kTaxAmounts[i].edge, results.tax_lines[i]);
    add_amount_area(highlights, kTaxAmounts[i]);
  }
  return 0;
}

}  // namespace fiscora::forms
