// The Worksheets form's section for taxable social security benefits.
#include <array>

#include "forms/worksheet_sections.h"

namespace fiscora::forms {

bool social_security_worksheet_used(const tax::ComputationResults& results) {
  return results.social_security_lines[tax::social_security_line::benefits] > 0;
}

void write_social_security_worksheet(const store::FieldStore&, const tax::ComputationResults& results,
                                     WorksheetWriter& out) {
  namespace ss = tax::social_security_line;
  static constexpr std::array<WorksheetLine, tax::kSocialSecurityLines> kLines{{
      {"1", "Social security benefits (Form 1040 line 21a)", ss::benefits},
      {"2", "One-half of line 1", ss::half_benefits},
      {"3", "Lines 7, 8a, 9 to 15, 16b, 17b, 18 to 20 and 22", ss::other_income},
      {"4", "Tax-exempt interest (line 8b)", ss::tax_exempt_interest},
      {"5", "Add lines 2, 3 and 4", ss::income},
      {"6", "Adjustments (line 30)", ss::adjustments},
      {"7", "Line 5 less line 6 (not less than 0)", ss::income_less_adjustments},
      {"8", "Base amount for the filing status", ss::base},
      {"9", "Line 7 less line 8 (not less than 0)", ss::excess},
      {"10", "One-half of line 9", ss::half_excess},
      {"11", "Taxable benefits: the smaller of lines 2 and 10", ss::taxable},
  }};
  // On false no section is open, so return without end().
  if (!out.begin("WORKSHEET: TAXABLE SOCIAL SECURITY BENEFITS (FORM 1040, LINE 21b)")) return;
  write_lines(kLines, results.social_security_lines.data(), out);
  out.text("Base: 25,000; 32,000 on a joint return; 0 on a separate return when");
  out.text("you lived with your spouse at any time in 1992.");
  out.result(results.income_lines[tax::income_line::taxable_social_security], "Form 1040 line 21b");
  // Must precede end(), which closes the section.
  note_entered(results, tax::worksheet_target::taxable_social_security,
               results.income_lines[tax::income_line::taxable_social_security], "line 21b", out);
  out.end();
}

}  // namespace fiscora::forms
