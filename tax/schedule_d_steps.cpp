/*
 * Both steps start from what compute_capital_gains left in Schedule D: short-term net in 15,
 * long-term net in 33, their sum in 34 and the allowed loss in 35. That stage also zeroes the
 * later entries, which a step that does not apply leaves alone.
 */
#include "tax/schedule_d_steps.h"

#include <algorithm>

#include "tax/cents.h"
#include "tax/rule_tables.h"
#include "tax/tax_rules.h"

namespace fiscora::tax {

int capital_gains_rate_tax(ComputationResults& results) {
  auto& d = results.schedule_d_lines;
  auto& t = results.tax_lines;
  const Brackets& brackets = kBrackets[status_row(results.filing_status)];
  const double taxable = t[tax_line::taxable_income];
  // A tax the user entered (for example from Form 8615) stands.
  if (is_marked(results.tax_method_marks[tax_method::entered])) return 0;
  if (!(d[33] > 0 && d[34] > 0 && taxable > brackets.top28)) return 0;
  d[36] = taxable;
  d[37] = std::min(d[33], d[34]);
  d[38] = d[36] - d[37];
  d[39] = brackets.top15;
  // Gain that fills up the 15 % bracket stays in the regular tax; only the rest takes 28 %.
  d[40] = std::max(d[38], d[39]);
  d[41] = d[36] - d[40];
  d[42] = regular_tax(results, d[40]);
  d[43] = cents_of(kMaxCapitalGainRate, d[41]);
  d[44] = d[42] + d[43];
  t[tax_line::tax] = d[44] + t[tax_line::tax_addition];
  for (int i = 0; i < 4; ++i) set_mark(results.tax_method_marks[i], i == tax_method::schedule_d);
  return 1;
}

int capital_loss_carryover(ComputationResults& results) {
  auto& d = results.schedule_d_lines;
  const auto& t = results.tax_lines;
  if (!(d[34] < -d[35] || t[tax_line::taxable_income] == 0.0)) return 0;
  d[45] = t[tax_line::agi_less_deduction];
  d[46] = d[35];
  // A negative entry 45 uses up less of the loss: -1000 with 3000 allowed leaves 2000.
  d[47] = std::max(d[45] + d[46], 0.0);
  d[48] = std::min(d[46], d[47]);
  if (d[15] < 0 && d[35] > 0) {
    d[49] = -d[15];
    d[50] = d[33] > 0 ? d[33] : 0.0;
    d[51] = d[48];
    d[52] = d[50] + d[51];
    d[53] = std::max(d[49] - d[52], 0.0);
  }
  if (d[33] < 0 && d[35] > 0) {
    d[54] = -d[33];
    d[55] = d[15] > 0 ? d[15] : 0.0;
    d[56] = d[48];
    // Short-term losses use the allowance first: with losses of 2000 short and 5000 long and 3000
    // used, 1000 is left here and 4000 carries over.
    d[57] = d[49] > 0 ? d[49] : 0.0;
    d[58] = std::max(d[56] - d[57], 0.0);
    d[59] = d[55] + d[58];
    d[60] = std::max(d[54] - d[59], 0.0);
  }
  return 1;
}

}  // namespace fiscora::tax
