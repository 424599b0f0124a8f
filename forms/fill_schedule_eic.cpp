/*
 * Fills the Schedule EIC template from the stored child rows and the credit already computed in
 * the results. The fill-in writes the name line, the child count and the outcome text, then up to
 * two children, then the amounts of Part III. It computes no tax: the results name the children by
 * row number, and the child's own entries are looked up in the store. Each written place also gets
 * a highlight area, so text and highlights must be moved together when the template changes.
 */
#include "forms/fill_schedule_eic.h"

#include <array>
#include <string_view>

#include "forms/placements.h"
#include "tax/earned_income_credit.h"

namespace fiscora::forms {

namespace {

constexpr int kPersonalSection = 0;
constexpr int kNameLine = 5;
constexpr int kChildCountLine = 18;
constexpr int kCountCol = 74;
constexpr int kCountWidth = 2;
constexpr int kOutcomeLine = 19;
constexpr int kOutcomeCol = 14;
constexpr int kOutcomeWidth = 62;

// Part II: one line per listed child, the columns (a) to (g).
constexpr std::array<int16_t, tax::kEicChildrenListed> kChildLines{28, 29};
struct Column {
  int16_t col;
  int16_t width;
};
constexpr Column kNameColumn{5, 20};
constexpr Column kYearColumn{26, 4};
constexpr Column kStudentColumn{36, 1};
constexpr Column kDisabledColumn{43, 1};
constexpr Column kSsnColumn{46, 11};
constexpr Column kRelationshipColumn{59, 13};
constexpr Column kMonthsColumn{73, 2};
// The boxes (c) and (d) are for a child born before this year.
constexpr int kBoxesBornBefore = 1974;

// `eic_lines` entries 0 to 13: Part III lines 1 to 14, right column.
constexpr std::array<int16_t, tax::kEicLines> kAmountLines{35, 38, 39, 42, 43, 46, 48, 51, 52, 54, 57, 60, 61, 63};

// Indexed by `eic_outcome`, so the order must follow the outcome codes of the computation.
constexpr std::string_view kOutcomes[] = {
    "the credit of Part III",
    "no credit on a married filing separate return",
    "no credit: no qualifying child on line 6c",
    "no credit: no earned income",
    "no credit: earned income or AGI of $22,370 or more",
};

// Reads the digits up to the first other character: "1972x" gives 1972, and empty text or a
// leading blank gives 0. The check on 9999 ends the loop after five digits at the latest, so a
// long entry cannot overflow.
int leading_year(std::string_view text) {
  int year = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || year > 9999) break;
    year = year * 10 + (c - '0');
  }
  return year;
}

// Child row `row_number` (1 to 8 of line 6c) on Part II line `line`.
void put_child(const store::FieldStore& store, int row_number, int line, TemplateBuffer& buffer) {
  // The rows run on across two field pages. With four rows to a page, row 6 is on the last page at
  // index (6 - 1) % 4 = 1.
  const int page = row_number <= tax::kChildRowsPerPage ? tax::kChildrenFirstPage : tax::kChildrenLastPage;
  const int row = (row_number - 1) % tax::kChildRowsPerPage;
  const int first = tax::child_first_field(page, row);
  const auto value = [&](int f) { return field(store, kPersonalSection, page, 0, 0, f); };
  put_text(buffer, line, kNameColumn.col, value(first).substr(0, static_cast<size_t>(kNameColumn.width)));
  const std::string_view year = value(tax::child_year_field(page, row));
  put_text(buffer, line, kYearColumn.col, year.substr(0, static_cast<size_t>(kYearColumn.width)));
  const std::string_view status = value(tax::child_status_field(page, row));
  const char letter = status.empty() ? '\0' : status[0];
  const int born = leading_year(year);
  // An unreadable year counts as 0 and passes this test. The student box therefore asks for a year
  // as well, while the disabled box is marked without one.
  if (born < kBoxesBornBefore) {
    if ((letter == 'S' || letter == 's') && born != 0) put_text(buffer, line, kStudentColumn.col, "X");
    if (letter == 'D' || letter == 'd') put_text(buffer, line, kDisabledColumn.col, "X");
  }
  put_text(buffer, line, kSsnColumn.col, value(first + 2).substr(0, static_cast<size_t>(kSsnColumn.width)));
  put_text(buffer, line, kRelationshipColumn.col,
           value(first + 3).substr(0, static_cast<size_t>(kRelationshipColumn.width)));
  put_text(buffer, line, kMonthsColumn.col, value(first + 4).substr(0, static_cast<size_t>(kMonthsColumn.width)));
}

}  // namespace

bool needs_schedule_eic(const tax::ComputationResults& results) {
  return results.tax_lines[tax::tax_line::earned_income_credit] > 0;
}

const char* eic_outcome_text(const tax::ComputationResults& results) {
  const int outcome = results.eic_outcome;
  const int known = static_cast<int>(std::size(kOutcomes));
  // An outcome outside the table gets the first text. Returning `data()` as a C string works
  // because each entry views a whole literal, with its terminating zero.
  return kOutcomes[outcome >= 0 && outcome < known ? outcome : 0].data();
}

int fill_schedule_eic(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                      HighlightTable& highlights) {
  highlights.clear();
  put_schedule_name_line(buffer, kNameLine, store, results);
  highlights.add_full_line(kNameLine);

  put_count(buffer, kChildCountLine, kCountCol, results.eic_child_count);
  highlights.add(kChildCountLine, kCountCol, kCountWidth);
  put_text(buffer, kOutcomeLine, kOutcomeCol, eic_outcome_text(results));
  highlights.add(kOutcomeLine, kOutcomeCol, kOutcomeWidth);

  for (size_t k = 0; k < kChildLines.size(); ++k) {
    const int row_number = results.eic_children[k];
    // A number outside the child rows leaves the line without a child; its columns are highlighted
    // all the same.
    if (row_number >= 1 && row_number <= 2 * tax::kChildRowsPerPage) put_child(store, row_number, kChildLines[k], buffer);
    for (const Column& c : {kNameColumn, kYearColumn, kStudentColumn, kDisabledColumn, kSsnColumn,
                            kRelationshipColumn, kMonthsColumn}) {
      highlights.add(kChildLines[k], c.col, c.width);
    }
  }

  for (size_t i = 0; i < kAmountLines.size(); ++i) {
    put_amount(buffer, kAmountLines[i], kRightColumn, results.eic_lines[i]);
    // The area begins 12 columns left of the right column and ends one column past it.
    highlights.add(kAmountLines[i], kRightColumn - 12, 14);
  }
  return 0;
}

}  // namespace fiscora::forms
