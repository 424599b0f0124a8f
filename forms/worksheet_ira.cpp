// The Worksheets form's section for the IRA deduction limit, one part per
// person with contributions.
#include <array>

#include "forms/worksheet_sections.h"

namespace fiscora::forms {

namespace {

// A person counts as having used the worksheet when the contributions entry of their block is
// above zero. ira_lines holds the persons' blocks back to back, kIraLines entries each, so person
// 1's contributions sit at kIraLines + contributions.
bool person_used(const tax::ComputationResults& results, int person) {
  return results.ira_lines[static_cast<size_t>(person * tax::kIraLines + tax::ira_line::contributions)] > 0;
}

}  // namespace

// The second block is looked at for filing status 2 alone, the same condition that sets `persons`
// in write_ira_worksheet. The two must agree: otherwise a section could be opened with no person's
// part in it.
bool ira_worksheet_used(const tax::ComputationResults& results) {
  return person_used(results, 0) || (results.filing_status == 2 && person_used(results, 1));
}

void write_ira_worksheet(const store::FieldStore&, const tax::ComputationResults& results, WorksheetWriter& out) {
  namespace il = tax::ira_line;
  // Each person's part: its heading, where the result goes, the line's
  // entry and the retirement plan box.
  struct Person {
    const char* heading;
    const char* destination;
    const char* line_name;
    // Three indexes into three different arrays: `target` goes to note_entered for entered_marks
    // and worksheet_amounts, `income_line` picks from income_lines and `covered_mark` from
    // worksheet_marks.
    int target;
    int income_line;
    int covered_mark;
  };
  // Indexed by person, so the order must be that of the blocks in ira_lines.
  static constexpr std::array<Person, tax::kPersons> kPersonParts{{
      {"Your IRA (Form 1040 line 24a)", "Form 1040 line 24a", "line 24a", tax::worksheet_target::your_ira,
       tax::income_line::your_ira_deduction, tax::worksheet_mark::you_covered},
      {"Spouse's IRA (Form 1040 line 24b)", "Form 1040 line 24b", "line 24b", tax::worksheet_target::spouse_ira,
       tax::income_line::spouse_ira_deduction, tax::worksheet_mark::spouse_covered},
  }};
  static constexpr std::array<WorksheetLine, 7> kLines{{
      {"1", "IRA contributions for 1992", il::contributions},
      {"2", "Compensation (wages, alimony, self-employment)", il::compensation},
      {"3", "Modified AGI (without IRA deductions)", il::modified_agi},
      {"4", "End of the phase-out range (0 if not covered)", il::phase_out_end},
      {"5", "Line 4 less line 3 (not less than 0)", il::room},
      {"6", "Limit (phased out, up to the next 10, at least 200)", il::limit},
      {"7", "Deduction: the smaller of lines 1 and 6", il::deduction},
  }};
  if (!out.begin("WORKSHEET: IRA DEDUCTION (FORM 1040, LINES 24a AND 24b)")) return;
  const int persons = results.filing_status == 2 ? tax::kPersons : 1;
  for (int p = 0; p < persons; ++p) {
    if (!person_used(results, p)) continue;
    const Person& part = kPersonParts[static_cast<size_t>(p)];
    // Start of this person's block; the `il` entries in kLines and `il::used` count from here, not
    // from the start of ira_lines.
    const double* w = results.ira_lines.data() + p * tax::kIraLines;
    out.text(part.heading);
    out.text(tax::is_marked(results.worksheet_marks[static_cast<size_t>(part.covered_mark)])
                 ? "Covered by a retirement plan at work: yes"
                 : "Covered by a retirement plan at work: no");
    write_lines(kLines, w, out);
    out.result(w[il::used], part.destination);
    note_entered(results, part.target, results.income_lines[static_cast<size_t>(part.income_line)], part.line_name,
                 out);
    out.text("");
  }
  out.text("Either spouse covered counts for both on a joint return; the limit of");
  out.text("a spouse without compensation is 2,250 less the other's deduction.");
  out.end();
}

}  // namespace fiscora::forms
