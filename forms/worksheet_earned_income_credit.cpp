// The Worksheets form's section for the earned income credit: the
// qualifying children, the credit of Schedule EIC and line 56.
#include <array>
#include <cstdio>

#include "forms/fill_schedule_eic.h"
#include "forms/worksheet_sections.h"

namespace fiscora::forms {

bool earned_income_credit_worksheet_used(const tax::ComputationResults& results) {
  return results.eic_lines[tax::eic_line::total] > 0 ||
         results.tax_lines[tax::tax_line::earned_income_credit] > 0;
}

void write_earned_income_credit_worksheet(const store::FieldStore&, const tax::ComputationResults& results,
                                          WorksheetWriter& out) {
  namespace el = tax::eic_line;
  // Each row pairs a printed line number and label with an index into eic_lines, so the printed
  // number does not select the value.
  static constexpr std::array<WorksheetLine, 7> kLines{{
      {"1", "Earned income", el::earned_income},
      {"3", "Adjusted gross income", el::agi},
      {"5", "Basic credit: the table for lines 1 and 3, smaller", el::basic_credit},
      {"6", "Health insurance premiums paid", el::premiums},
      {"10", "Health insurance credit, at most line 6", el::health_credit},
      {"13", "Extra credit for a child born in 1992", el::young_child_credit},
      {"14", "Earned income credit: lines 5 + 10 + 13", el::total},
  }};
  // When begin refuses the section, nothing more is written and end is not called.
  if (!out.begin("WORKSHEET: EARNED INCOME CREDIT (SCHEDULE EIC; FORM 1040, LINE 56)")) return;
  std::array<char, 80> children{};
  // A count of 2 with the mark set gives "Qualifying children: 2, one of them born in 1992".
  std::snprintf(children.data(), children.size(), "Qualifying children: %d%s", results.eic_child_count,
                tax::is_marked(results.eic_young_child_mark) ? ", one of them born in 1992" : "");
  out.text(children.data());
  std::array<char, 80> outcome{};
  std::snprintf(outcome.data(), outcome.size(), "Figured: %s", eic_outcome_text(results));
  out.text(outcome.data());
  write_lines(kLines, results.eic_lines.data(), out);
  out.result(results.tax_lines[tax::tax_line::earned_income_credit], "Form 1040 line 56");
  note_entered(results, tax::worksheet_target::earned_income_credit,
               results.tax_lines[tax::tax_line::earned_income_credit], "line 56", out);
  // One sentence split over two calls, since its more than 100 characters exceed a 79-character
  // slot.
  out.text("The table's bands are $50 wide; each credit is figured at the middle");
  out.text("of its band and rounded to whole dollars.");
  out.end();
}

}  // namespace fiscora::forms
