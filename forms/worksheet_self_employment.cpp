// The Worksheets form's section for self-employment tax: each person's
// Schedule SE in short, line 47 and the deduction of line 25.
#include <array>

#include "forms/worksheet_sections.h"

namespace fiscora::forms {

namespace {

double person_tax(const tax::ComputationResults& results, int person) {
  return results.schedule_se_lines[static_cast<size_t>(person * tax::kSelfEmploymentLines + tax::se_line::tax)];
}

}  // namespace

// Both blocks are read whatever the filing status, and the writer's loop does the same. A second
// person's part therefore appears whenever that block holds tax.
bool self_employment_worksheet_used(const tax::ComputationResults& results) {
  return person_tax(results, 0) > 0 || person_tax(results, 1) > 0;
}

void write_self_employment_worksheet(const store::FieldStore&, const tax::ComputationResults& results,
                                     WorksheetWriter& out) {
  namespace se = tax::se_line;
  static constexpr std::array<const char*, 2> kWhose{"Your Schedule SE", "Spouse's Schedule SE"};
  static constexpr std::array<WorksheetLine, 7> kLines{{
      {"3", "Net farm and business profit (SE lines 1 and 2)", se::combined},
      {"4", "Net earnings: 92.35 % of line 3", se::net_earnings},
      {"9", "55,500 less wages (not less than 0)", se::social_security_room},
      {"10", "12.4 % of the smaller of lines 4 and 9", se::social_security_tax},
      {"13", "130,200 less wages (not less than 0)", se::medicare_room},
      {"14", "2.9 % of the smaller of lines 4 and 13", se::medicare_tax},
      {"15", "Self-employment tax: lines 10 + 14", se::tax},
  }};
  if (!out.begin("WORKSHEET: SELF-EMPLOYMENT TAX (SCHEDULE SE; FORM 1040, LINES 25 AND 47)")) return;
  for (int p = 0; p < tax::kPersons; ++p) {
    // Same test as in self_employment_worksheet_used, so an opened section has at least one
    // person's part. Written as a negation, it also skips an amount that is not a number.
    if (!(person_tax(results, p) > 0)) continue;
    const double* w = results.schedule_se_lines.data() + p * tax::kSelfEmploymentLines;
    out.text(kWhose[static_cast<size_t>(p)]);
    write_lines(kLines, w, out);
    out.text("");
  }
  const auto& amounts = results.worksheet_amounts;
  out.line("", "Self-employment tax of the return", amounts[tax::worksheet_target::self_employment_tax]);
  out.result(results.tax_lines[tax::tax_line::self_employment_tax], "Form 1040 line 47");
  note_entered(results, tax::worksheet_target::self_employment_tax,
               results.tax_lines[tax::tax_line::self_employment_tax], "line 47", out);
  out.line("", "One-half of the self-employment tax", amounts[tax::worksheet_target::self_employment_tax_half]);
  out.result(results.income_lines[tax::income_line::self_employment_tax_half], "Form 1040 line 25");
  note_entered(results, tax::worksheet_target::self_employment_tax_half,
               results.income_lines[tax::income_line::self_employment_tax_half], "line 25", out);
  out.end();
}

}  // namespace fiscora::forms
