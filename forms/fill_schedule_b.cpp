#include "forms/fill_schedule_b.h"

#include <array>
#include <string_view>

#include "forms/placements.h"

namespace fiscora::forms {

namespace {

constexpr int kIncomeSection = 1;
constexpr int kNameLine = 2;

struct AmountPlacement {
  int16_t line;
  int16_t edge;
};
constexpr int16_t I = kInnerColumn;
constexpr int16_t R = kRightColumn;
// `schedule_b_lines` entries 0 to 7: Schedule B lines 2 to 4 and 6 to 10.
constexpr std::array<AmountPlacement, tax::kScheduleBLines> kAmounts{
    {{38, R}, {42, R}, {44, R}, {71, R}, {73, I}, {74, I}, {75, R}, {77, R}}};

// The two payer lists: the Income page of the rows, the fields of a row,
// the line before the first row, the total that must not be 0.
struct PayerList {
  int16_t page;
  int16_t fields_per_row;  // payer at 1 + n * r, amount at 2 + n * r
  int16_t line_before_first;
  int16_t total_entry;
  bool skip_starred;  // tax-exempt and excludable interest is not listed
};
constexpr std::array<PayerList, 2> kLists{{{1, 4, 21, 0, true}, {2, 5, 54, 3, false}}};
constexpr int kPersons = 2;
constexpr int kJoint = 2;
constexpr int kCopies = 4;
constexpr int kRowsPerCopy = 2;
constexpr int kRows = kPersons * kCopies * kRowsPerCopy;
constexpr int kPayerCol = 7;
constexpr int kAmountLastCol = 75;

// The spouse's rows are listed only on a joint return, the only return whose
// lines 2 and 6 count them.
void write_list(const PayerList& list, const store::FieldStore& store, int persons, TemplateBuffer& buffer) {
  int counter = 0;
  for (int person = 0; person < persons; ++person) {
    for (int copy = 0; copy < kCopies; ++copy) {
      for (int r = 0; r < kRowsPerCopy; ++r) {
        const int first = list.fields_per_row * r;
        const std::string_view payer = field(store, kIncomeSection, list.page, person, copy, 1 + first);
        if (list.skip_starred && payer.starts_with('*')) continue;
        // Empty rows keep their line.
        const int line = list.line_before_first + ++counter;
        put_text(buffer, line, kPayerCol, payer);
        put_right(buffer, line, kAmountLastCol, field(store, kIncomeSection, list.page, person, copy, 2 + first));
      }
    }
  }
}

}  // namespace

int fill_schedule_b(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights) {
  highlights.clear();
  for (size_t i = 0; i < kAmounts.size(); ++i) {
    put_amount(buffer, kAmounts[i].line, kAmounts[i].edge, results.schedule_b_lines[i]);
    highlights.add(kAmounts[i].line, kAmounts[i].edge - 12, 14);
  }
  highlights.add_full_line(kNameLine);
  for (const PayerList& list : kLists) highlights.add_full_lines(list.line_before_first + 1, list.line_before_first + kRows);

  put_schedule_name_line(buffer, kNameLine, store, results);

  const auto& income = results.income_lines;
  if (income[tax::income_line::taxable_interest] == 0.0 && income[tax::income_line::dividend_income] == 0.0) return 0;
  const int persons = results.filing_status == kJoint ? kPersons : 1;
  for (const PayerList& list : kLists)
    if (results.schedule_b_lines[static_cast<size_t>(list.total_entry)] != 0.0)
      write_list(list, store, persons, buffer);
  return 0;
}

}  // namespace fiscora::forms
