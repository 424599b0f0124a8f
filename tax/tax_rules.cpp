/*
 * Supplies the amounts compute_tax works with: the deduction and exemptions it takes off AGI, then
 * the tax on what is left. Table rows are picked by filing status through status_row. Nothing is
 * written back to `results`, so the marks and counts used here must already be filled in by the
 * personal information stage.
 */
#include "tax/tax_rules.h"

#include <algorithm>
#include <cmath>

#include "tax/cents.h"
#include "tax/rule_tables.h"

namespace fiscora::tax {

double standard_deduction(const ComputationResults& results, int16_t box_count, double earned_income) {
  if (is_marked(results.line33_marks[line33::separate_itemizing])) return 0.0;
  const int status = status_row(results.filing_status);
  const int boxes = std::clamp<int>(box_count, 0, kMaxAgeBlindBoxes);
  if (is_marked(results.line33_marks[line33::dependent])) {
    // Dependent's worksheet: earned income, at least the minimum, at most
    // the basic standard deduction; then the age and blindness amounts.
    const double basic = kStandardDeduction[status][0];
    // The cap is applied last, so it also holds against the minimum.
    const double base = std::min(std::max(earned_income, kDependentMinimumDeduction), basic);
    return base + kAdditionalPerBox[status] * boxes;
  }
  return kStandardDeduction[status][boxes];
}

double exemption_amount(const ComputationResults& results, double adjusted_gross_income) {
  const double full = kExemptionAmount * results.exemption_counts[exemption::total];
  if (!(adjusted_gross_income > kPhaseOutNeverBelow)) return full;
  const PhaseOut& phase_out = kExemptionPhaseOut[status_row(results.filing_status)];
  // Guards the division below; a row without a positive step has no phase-out.
  if (!(phase_out.step > 0)) return full;
  const double excess = std::max(adjusted_gross_income - phase_out.threshold, 0.0);
  // A step merely begun counts whole: with a step of 2500, an excess of 2501 makes 2 steps.
  const double steps = std::ceil(excess / phase_out.step);
  const double reduced = full - cents_of(steps * kPhaseOutRatePerStep, full);
  return std::max(reduced, 0.0);
}

double regular_tax(const ComputationResults& results, double taxable_income) {
  double x = taxable_income;
  for (const SmallTax& small : kSmallIncomeTax) {
    if (x < small.below) return small.tax;
  }
  if (x < kNarrowBandsBelow) {
    // Everyone in a band pays the tax on its midpoint: with a band of 50, 30020 becomes 30025.
    x = std::floor(x / kNarrowBand) * kNarrowBand + kNarrowBand / 2;
  } else if (x < kTaxTableBelow) {
    x = std::floor(x / kWideBand) * kWideBand + kWideBand / 2;
  }
  const Brackets& b = kBrackets[status_row(results.filing_status)];
  const double part15 = x < b.top15 ? x : b.top15;
  const double part28 = std::max(x < b.top28 ? x - b.top15 : b.top28 - b.top15, 0.0);
  // Income reaches the top rate only once the 28 % band is full; until then this part is 0.
  const double part31 = part28 == b.top28 - b.top15 ? x - b.top28 : 0.0;
  const double tax = kRate15 * part15 + kRate28 * part28 + kRate31 * part31;
  if (x < kTaxTableBelow) return std::floor(tax + 0.5);
  return round_cents(tax);
}

}  // namespace fiscora::tax
