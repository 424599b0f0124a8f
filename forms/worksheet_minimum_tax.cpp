// The Worksheets form's section for the alternative minimum tax: Form 6251
// in short and line 48.
#include <array>

#include "forms/worksheet_sections.h"

namespace fiscora::forms {

bool minimum_tax_worksheet_used(const tax::ComputationResults& results) {
  return results.amt_lines[tax::amt_line::minimum_tax] > 0 || results.tax_lines[tax::tax_line::minimum_tax] > 0;
}

void write_minimum_tax_worksheet(const store::FieldStore&, const tax::ComputationResults& results,
                                 WorksheetWriter& out) {
  namespace al = tax::amt_line;
  // The numbers are printed text and may skip; the third member alone decides which amount a row
  // shows, so rows can be reordered without touching the entries.
  static constexpr std::array<WorksheetLine, 8> kLines{{
      {"15", "Adjustments and preferences (lines 1 to 14)", al::adjustments_total},
      {"16", "Form 1040 line 35", al::income_less_deductions},
      {"18", "Overall limitation of itemized deductions undone", al::itemized_limitation},
      {"21", "Alternative minimum taxable income", al::amti},
      {"22", "Exemption less 25 % of line 21 over the threshold", al::exemption},
      {"24", "24 % of line 21 less line 22", al::tentative_at_rate},
      {"27", "Form 1040 line 38 less the foreign tax credit", al::regular_tax},
      {"28", "Alternative minimum tax: line 26 less line 27", al::minimum_tax},
  }};
  if (!out.begin("WORKSHEET: ALTERNATIVE MINIMUM TAX (FORM 6251; FORM 1040, LINE 48)")) return;
  write_lines(kLines, results.amt_lines.data(), out);
  out.result(results.tax_lines[tax::tax_line::minimum_tax], "Form 1040 line 48");
  note_entered(results, tax::worksheet_target::minimum_tax, results.tax_lines[tax::tax_line::minimum_tax], "line 48",
               out);
  out.end();
}

}  // namespace fiscora::forms
