// The Worksheets form's section for taxable social security benefits.
#include <array>

#include "forms/worksheet_sections.h"

namespace fiscora::forms {

bool social_security_worksheet_used(const tax::ComputationResults& results) {
  return results.social_security_lines[tax::social_security_line::benefits] > 0;
}

void write_social_security_worksheet(const store::FieldStore&, const tax::ComputationResults& results,
                                     WorksheetWriter& out) {
  static constexpr std::array<const char*, tax::kSocialSecurityLines> kLabels{
      "Social security benefits (Form 1040 line 21a)",
      "One-half of line 1",
      "Lines 7, 8a, 9 to 15, 16b, 17b, 18 to 20 and 22",
      "Tax-exempt interest (line 8b)",
      "Add lines 2, 3 and 4",
      "Adjustments (line 30)",
      "Line 5 less line 6 (not less than 0)",
      "Base amount for the filing status",
      "Line 7 less line 8 (not less than 0)",
      "One-half of line 9",
      "Taxable benefits: the smaller of lines 2 and 10",
  };
  static constexpr std::array<const char*, tax::kSocialSecurityLines> kNumbers{"1", "2", "3", "4",  "5", "6",
                                                                                "7", "8", "9", "10", "11"};
  if (!out.begin("WORKSHEET: TAXABLE SOCIAL SECURITY BENEFITS (FORM 1040, LINE 21b)")) return;
  const auto& w = results.social_security_lines;
  for (size_t i = 0; i < kLabels.size(); ++i) out.line(kNumbers[i], kLabels[i], w[i]);
  out.text("Base: 25,000; 32,000 on a joint return; 0 on a separate return when");
  out.text("you lived with your spouse at any time in 1992.");
  out.result(results.income_lines[tax::income_line::taxable_social_security], "Form 1040 line 21b");
  note_entered(results, tax::worksheet_target::taxable_social_security,
               results.income_lines[tax::income_line::taxable_social_security], "line 21b", out);
  out.end();
}

}  // namespace fiscora::forms
