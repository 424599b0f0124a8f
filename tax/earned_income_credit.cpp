/*
 * Decides whether a child counts for the credit and figures the credit by formula, band by band.
 * Filing status, child count, young-child mark, earned income and AGI must already be in the
 * results. Up to three parts, each with its own rates, go through the same lookup and are summed
 * into the total.
 */
#include "tax/earned_income_credit.h"

#include <algorithm>
#include <cmath>

namespace fiscora::tax {
namespace {

// The table amount, figured in hundred-thousandths of a dollar.
int64_t table_units(int64_t midpoint, const CreditRates& rates) {
  // The credit climbs to a cap, and income over the phase-out amount pulls that cap down. Far
  // enough out the result is negative, which the caller turns into 0.
  const int64_t largest = rates.credit * kEicEarnedIncomeAmount;
  const int64_t rising = rates.credit * std::min(midpoint, kEicEarnedIncomeAmount);
  const int64_t over = std::max<int64_t>(midpoint - kEicPhaseOutAmount, 0);
  return std::min(rising, largest - rates.phase_out * over);
}

// A credit looked up for earned income and, from the first band that the
// phase-out reduces on, for AGI too: `for_earned`, `for_agi` and the
// smaller of the two.
void look_up(ComputationResults& results, const CreditRates& rates, int for_earned, int for_agi, int smaller) {
  auto& e = results.eic_lines;
  e[for_earned] = eic_table_amount(e[eic_line::earned_income], rates);
  // A small AGI would land on the rising part of the table and wrongly win the minimum, so below
  // the threshold it is not looked up.
  e[for_agi] = e[eic_line::agi] < static_cast<double>(kEicAgiLookUpFrom) ? e[for_earned]
                                                                       : eic_table_amount(e[eic_line::agi], rates);
  e[smaller] = std::min(e[for_earned], e[for_agi]);
}

}  // namespace

bool is_qualifying_child(const ChildFacts& child, bool& born_in_year) {
  born_in_year = false;
  if (!child.named) return false;
  int year = child.birth_year;
  // A year out of range becomes 0, unknown, unless the under-1 mark supplies the tax year. With 0,
  // only a disabled child can still qualify.
  if (year < kEicEarliestBirthYear || year > kEicTaxYear) year = child.under_age_1 ? kEicTaxYear : 0;
  born_in_year = year == kEicTaxYear;
  // A child born in the year lived with the filer all the time it was alive.
  const bool lived_with = child.months > kEicMonthsMoreThan || (born_in_year && child.months > 0);
  if (!lived_with) {
    born_in_year = false;
    return false;
  }
  const int age = kEicTaxYear - year;  // at the end of the year
  const bool of_age = child.disabled || (year != 0 && (age < kEicAgeUnder || (child.student && age < kEicStudentAgeUnder)));
  if (!of_age) born_in_year = false;
  return of_age;
}

double eic_table_amount(double income, const CreditRates& rates) {
  // The negated comparisons also send NaN to 0.
  if (!(income > 0) || !(income < kEicIncomeLimit)) return 0.0;
  const auto band = static_cast<int64_t>(std::floor(income / static_cast<double>(kEicTableBand)));
  // Everyone in a band gets the credit of its midpoint: were bands 50 wide, 130 would be figured
  // at 125.
  const int64_t units = table_units(band * kEicTableBand + kEicTableBand / 2, rates);
  if (units <= 0) return 0.0;
  // Rounds to whole dollars, half upward: 250.50 gives 251.
  return static_cast<double>((units + kEicRateUnits / 2) / kEicRateUnits);
}

void figure_earned_income_credit(ComputationResults& results, double premiums) {
  auto& e = results.eic_lines;
  // Clearing first leaves 0 in the total after the early return, and in parts skipped below.
  e = {};
  e[eic_line::earned_income] = results.earned_income;
  e[eic_line::agi] = results.computed_agi;
  e[eic_line::premiums] = std::max(premiums, 0.0);

  // The first reason that applies is the one reported.
  if (!kEicAllowed[static_cast<size_t>(status_row(results.filing_status))]) {
    results.eic_outcome = eic_outcome::separate_return;
  } else if (results.eic_child_count <= 0) {
    results.eic_outcome = eic_outcome::no_qualifying_child;
  } else if (!(e[eic_line::earned_income] > 0)) {
    results.eic_outcome = eic_outcome::no_earned_income;
  } else if (!(e[eic_line::earned_income] < kEicIncomeLimit) || !(e[eic_line::agi] < kEicIncomeLimit)) {
    results.eic_outcome = eic_outcome::income_too_high;
  } else {
    results.eic_outcome = eic_outcome::figured;
  }
  if (results.eic_outcome != eic_outcome::figured) return;

  const CreditRates& basic = kEicBasicRates[results.eic_child_count >= 2 ? 1 : 0];
  look_up(results, basic, eic_line::basic_for_earned_income, eic_line::basic_for_agi, eic_line::basic_credit);
  if (e[eic_line::premiums] > 0) {
    look_up(results, kEicHealthInsuranceRates, eic_line::health_for_earned_income, eic_line::health_for_agi,
            eic_line::health_table);
    e[eic_line::health_credit] = std::min(e[eic_line::health_table], e[eic_line::premiums]);
  }
  if (is_marked(results.eic_young_child_mark)) {
    look_up(results, kEicYoungChildRates, eic_line::young_child_for_earned_income, eic_line::young_child_for_agi,
            eic_line::young_child_credit);
  }
  e[eic_line::total] = e[eic_line::basic_credit] + e[eic_line::health_credit] + e[eic_line::young_child_credit];
}

}  // namespace fiscora::tax
