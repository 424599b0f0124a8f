// The Worksheets form's section for the IRA deduction limit, one part per
// person with contributions.
#include <array>

#include "forms/worksheet_sections.h"

namespace fiscora::forms {

namespace {

bool person_used(const tax::ComputationResults& results, int person) {
  return results.ira_lines[static_cast<size_t>(person * tax::kIraLines + tax::ira_line::contributions)] > 0;
}

}  // namespace

bool ira_worksheet_used(const tax::ComputationResults& results) {
  return person_used(results, 0) || (results.filing_status == 2 && person_used(results, 1));
}

void write_ira_worksheet(const store::FieldStore&, const tax::ComputationResults& results, WorksheetWriter& out) {
  namespace il = tax::ira_line;
  static constexpr std::array<const char*, 2> kWhose{"Your IRA (Form 1040 line 24a)", "Spouse's IRA (Form 1040 line 24b)"};
  static constexpr std::array<const char*, 2> kLine{"Form 1040 line 24a", "Form 1040 line 24b"};
  static constexpr std::array<const char*, 2> kShort{"line 24a", "line 24b"};
  static constexpr std::array<int, 2> kTargets{tax::worksheet_target::your_ira, tax::worksheet_target::spouse_ira};
  static constexpr std::array<int, 2> kLines{tax::income_line::your_ira_deduction,
                                             tax::income_line::spouse_ira_deduction};
  static constexpr std::array<int, 2> kCovered{tax::worksheet_mark::you_covered, tax::worksheet_mark::spouse_covered};
  if (!out.begin("WORKSHEET: IRA DEDUCTION (FORM 1040, LINES 24a AND 24b)")) return;
  const int persons = results.filing_status == 2 ? 2 : 1;
  for (int p = 0; p < persons; ++p) {
    if (!person_used(results, p)) continue;
    const double* w = results.ira_lines.data() + p * tax::kIraLines;
    out.text(kWhose[static_cast<size_t>(p)]);
    out.text(tax::is_marked(results.worksheet_marks[static_cast<size_t>(kCovered[static_cast<size_t>(p)])])
                 ? "Covered by a retirement plan at work: yes"
                 : "Covered by a retirement plan at work: no");
    out.line("1", "IRA contributions for 1992", w[il::contributions]);
    out.line("2", "Compensation (wages, alimony, self-employment)", w[il::compensation]);
    out.line("3", "Modified AGI (without IRA deductions)", w[il::modified_agi]);
    out.line("4", "End of the phase-out range (0 if not covered)", w[il::phase_out_end]);
    out.line("5", "Line 4 less line 3 (not less than 0)", w[il::room]);
    out.line("6", "Limit (phased out, up to the next 10, at least 200)", w[il::limit]);
    out.line("7", "Deduction: the smaller of lines 1 and 6", w[il::deduction]);
    out.result(w[il::used], kLine[static_cast<size_t>(p)]);
    note_entered(results, kTargets[static_cast<size_t>(p)], results.income_lines[static_cast<size_t>(kLines[static_cast<size_t>(p)])],
                 kShort[static_cast<size_t>(p)], out);
    out.text("");
  }
  out.text("Either spouse covered counts for both on a joint return; the limit of");
  out.text("a spouse without compensation is 2,250 less the other's deduction.");
  out.end();
}

}  // namespace fiscora::forms
