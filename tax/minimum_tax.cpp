/*
 * Works down the form in order, each part building on entries of `amt_lines` filled just before it
 * and ending in the minimum tax. Schedule A, the income lines and the regular tax are read as they
 * stand, so they must be figured first. Deductions come in as positive adjustments, while refunds
 * and the itemized limitation come in as negative ones, so plain sums combine them.
 */
#include "tax/minimum_tax.h"

#include <algorithm>

#include "tax/cents.h"
#include "tax/rule_tables.h"

namespace fiscora::tax {
namespace {

// Schedule A entries of lines 4, 8, 12, 16, 17, 18, 24 and 25 (the lines
// that line 26 adds up), and of line 26.
constexpr int kScheduleATotalParts[] = {3, 7, 12, 16, 17, 18, 24, 25};
constexpr int kScheduleATotal = 26;
constexpr int kScheduleAMedical = 3;
constexpr int kScheduleATaxes = 7;
constexpr int kScheduleAMiscellaneous = 24;
constexpr int kTaxRefundsLine = 4;  // `income_lines` entry of Form 1040 line 10

}  // namespace

double itemized_limitation_amount(const ComputationResults& results) {
  const auto& a = results.schedule_a_lines;
  double sum = 0.0;
  for (const int entry : kScheduleATotalParts) sum += a[entry];
  return std::max(round_cents(sum - a[kScheduleATotal]), 0.0);
}

void figure_minimum_tax(ComputationResults& results, bool itemizing) {
  auto& m = results.amt_lines;
  const auto& a = results.schedule_a_lines;
  const auto& t = results.tax_lines;
  // The adjustments total is built up with `+=` and the branch not taken writes nothing, so both
  // rely on this reset.
  m = {};

  // Part I: adjustments.
  if (itemizing) {
    m[amt_line::medical] =
        std::min(a[kScheduleAMedical], cents_of(kAmtMedicalAddBackRate, std::max(t[tax_line::agi], 0.0)));
    m[amt_line::taxes] = a[kScheduleATaxes];
    m[amt_line::miscellaneous] = a[kScheduleAMiscellaneous];
  } else {
    m[amt_line::standard_deduction] = t[tax_line::deduction];
  }
  const double refunds = results.income_lines[kTaxRefundsLine];
  m[amt_line::tax_refund] = refunds > 0 ? -refunds : 0.0;
  // Relies on the adjustment entries standing before the total in index order.
  for (int i = 0; i < amt_line::adjustments_total; ++i) m[amt_line::adjustments_total] += m[i];

  // Part II: alternative minimum taxable income.
  m[amt_line::income_less_deductions] = t[tax_line::agi_less_deduction];
  m[amt_line::itemized_limitation] = itemizing ? -itemized_limitation_amount(results) : 0.0;
  m[amt_line::combined] =
      m[amt_line::adjustments_total] + m[amt_line::income_less_deductions] + m[amt_line::itemized_limitation];
  m[amt_line::amti] = m[amt_line::combined];

  // The exemption, reduced by 25 % of the income over the threshold.
  const MinimumTaxExemption& exemption = kAmtExemption[static_cast<size_t>(status_row(results.filing_status))];
  m[amt_line::exemption_base] = exemption.amount;
  m[amt_line::exemption_amti] = m[amt_line::amti];
  m[amt_line::exemption_threshold] = exemption.phase_out_above;
  m[amt_line::exemption_excess] = std::max(m[amt_line::amti] - exemption.phase_out_above, 0.0);
  m[amt_line::exemption_reduction] = cents_of(kAmtExemptionReduction, m[amt_line::exemption_excess]);
  // With an exemption of 40,000 and a threshold of 150,000, income of 190,000 is 40,000 over,
  // which takes off 10,000 and leaves 30,000. High enough income leaves 0.
  m[amt_line::exemption_result] = std::max(exemption.amount - m[amt_line::exemption_reduction], 0.0);

  // Part III: the tax.
  m[amt_line::exemption] = m[amt_line::exemption_result];
  m[amt_line::amti_over_exemption] = std::max(m[amt_line::amti] - m[amt_line::exemption], 0.0);
  m[amt_line::tentative_at_rate] = cents_of(kAmtRate, m[amt_line::amti_over_exemption]);
  m[amt_line::tentative_minimum_tax] = m[amt_line::tentative_at_rate];
  m[amt_line::regular_tax] = t[tax_line::tax] - t[tax_line::foreign_tax_credit];
  // Just the excess over the regular tax is owed: a tentative 14,400 against 13,000 gives 1,400,
  // and a regular tax at least as high gives 0.
  m[amt_line::minimum_tax] = std::max(round_cents(m[amt_line::tentative_minimum_tax] - m[amt_line::regular_tax]), 0.0);
}

}  // namespace fiscora::tax
