/*
 * Ties the worksheets together through one ordered table, whose rows pair a test on the computed
 * results with the function that writes the section. any_worksheet_used walks the table and stops
 * at the first test that holds. The section writers call note_entered after their result, and it
 * reaches the writer only for a line marked as entered.
 */
#include "forms/worksheet_sections.h"

namespace fiscora::forms {

// kWorksheetSectionCount must match the number of rows: a count too high leaves rows with null
// function pointers, which any_worksheet_used would call.
const std::array<WorksheetSection, kWorksheetSectionCount> kWorksheetSections{{
    {"line 21b", social_security_worksheet_used, write_social_security_worksheet},
    {"IRA", ira_worksheet_used, write_ira_worksheet},
    {"Schedule SE", self_employment_worksheet_used, write_self_employment_worksheet},
    {"EIC", earned_income_credit_worksheet_used, write_earned_income_credit_worksheet},
    {"Form 6251", minimum_tax_worksheet_used, write_minimum_tax_worksheet},
}};

bool any_worksheet_used(const tax::ComputationResults& results) {
  for (const WorksheetSection& section : kWorksheetSections) {
    if (section.used(results)) return true;
  }
  return false;
}

void note_entered(const tax::ComputationResults& results, int target, double line_amount, const char* line_name,
                  WorksheetWriter& out) {
  // The range check comes first because `target` indexes both arrays below.
  if (target < 0 || target >= tax::worksheet_target::count) return;
  if (!tax::is_marked(results.entered_marks[static_cast<size_t>(target)])) return;
  out.entered(line_name, line_amount, results.worksheet_amounts[static_cast<size_t>(target)]);
}

}  // namespace fiscora::forms
