#include <gtest/gtest.h>

#include <cmath>

#include "tax/tax_rules.h"

namespace fiscora::tax {
namespace {

// The box count is not set here: standard_deduction takes it as an argument. The default of 0
// exemptions suits the tests that do not call exemption_amount.
ComputationResults personal(int16_t filing_status, bool dependent = false, bool line33c = false,
                            int16_t exemptions = 0) {
  ComputationResults r;
  r.filing_status = filing_status;
  set_mark(r.line33_marks[line33::dependent], dependent);
  set_mark(r.line33_marks[line33::separate_itemizing], line33c);
  r.exemption_counts[exemption::total] = exemptions;
  return r;
}

// Each box adds 900 for statuses 1 and 4 and 700 for 2, 3 and 5: status 5 with three boxes is
// 6,000 + 2,100 = 8,100.
TEST(StandardDeduction, ByFilingStatusAndBoxes) {
  const struct {
    int16_t status;
    int16_t boxes;
    double expected;
  } cases[] = {
      {1, 0, 3600}, {1, 1, 4500}, {1, 2, 5400}, {2, 0, 6000}, {2, 4, 8800}, {3, 2, 4400},
      {3, 4, 5800}, {4, 0, 5250}, {4, 1, 6150}, {4, 2, 7050}, {5, 3, 8100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(standard_deduction(personal(c.status), c.boxes, 50000), c.expected)
        << "status " << c.status << " boxes " << c.boxes;
  }
}

TEST(StandardDeduction, Line33cGivesZeroWhateverElseIsMarked) {
  EXPECT_EQ(standard_deduction(personal(3, false, true), 2, 10000), 0);
  EXPECT_EQ(standard_deduction(personal(1, true, true), 1, 10000), 0);
}

TEST(StandardDeduction, DependentWorksheet) {
  // The larger of earned income and 600, at most the basic standard
  // deduction, plus the amount per box.
  const struct {
    int16_t status;
    int16_t boxes;
    double earned;
    // The cap applies before the boxes are added: status 4 with 9,000 earned and one box is 5,250
    // + 900 = 6,150, above the basic amount.
    double expected;
  } cases[] = {
      {1, 0, 450, 600},
      {1, 0, 600, 600},
      {1, 0, 2000, 2000},
      {1, 1, 5000, 4500},
      {1, 0, 5000, 3600},
      {1, 1, 450, 1500},    // the per-box amount is added to the 600 minimum too
      {1, 2, 0, 2400},
      {1, 0, -800, 600},    // a business loss does not go below the minimum
      {4, 0, 450, 600},
      {4, 0, 1000, 1000},   // head of household keeps the earned income
      {4, 0, 9000, 5250},
      {4, 1, 9000, 6150},
      {2, 2, 7000, 7400},   // 6000 + 2 x 700
      {3, 1, 2500, 3200},
      {3, 0, 3500, 3000},
      {5, 1, 100, 1300},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(standard_deduction(personal(c.status, true), c.boxes, c.earned), c.expected)
        << "status " << c.status << " boxes " << c.boxes << " earned " << c.earned;
  }
}

// Each started step of 2,500 over the threshold, or 1,250 for status 3, takes 2 % off 2,300 per
// exemption. For status 2 at 160,000 the excess over 157,900 is 2,100, one step: 6,900 × 0.98 =
// 6,762. The 50th step reaches 0, and higher incomes must not turn the amount negative.
TEST(ExemptionAmount, PhaseOutSteps) {
  const struct {
    int16_t status;
    int16_t exemptions;
    double agi;
    double expected;
  } cases[] = {
      {1, 3, 78950, 6900},            // no phase-out test at all
      {2, 3, 78950, 6900},
      {3, 3, 78950, 6900},
      {1, 3, 105250, 6900},           // at the threshold: 0 steps
      {2, 3, 160000, 6762},           // excess 2100: 1 step
      {1, 3, 105250 + 2500, 6762},    // a whole quotient stays 1 step
      {1, 3, 105250 + 2501, 6624},    // 2 steps
      {1, 1, 105250 + 49 * 2500, 46},  // 49 steps: 2 % left
      {1, 1, 105250 + 49 * 2500 + 1, 0},
      {1, 1, 1e7, 0},
      {3, 2, 78950 + 1250, 4508},     // separate returns step by 1250
      {3, 2, 78950 + 49 * 1250 + 1, 0},
      {4, 2, 131550 + 5000, 4416},
      {5, 2, 157900 + 1, 4508},
      {1, 0, 500000, 0},
      {1, 2, -5000, 4600},
  };
  for (const auto& c : cases) {
    // The 2 % factors have no exact binary form, hence a tolerance instead of equality.
    EXPECT_NEAR(exemption_amount(personal(c.status, false, false, c.exemptions), c.agi), c.expected, 1e-9)
        << "status " << c.status << " agi " << c.agi;
  }
}

TEST(RegularTax, TaxTableAndRateSchedules) {
  // Tax on 51,900, where the 31 % rate starts for single filers: 3,217.50 + 8,526 = 11,743.50.
  const double single_top = 0.15 * 21450 + 0.28 * (51900 - 21450);
  const struct {
    int16_t status;
    // Below 100,000 the tax is that of the middle of the table row, rounded to whole dollars. Rows
    // are 25 wide just below 3,000 and 50 wide from there: 2,999 is taxed as 2,987.50, giving 448,
    // and 3,000 as 3,025, giving 454.
    double income;
    double expected;
  } cases[] = {
      {1, -100, 0},
      {1, 0, 0},
      {1, 4.99, 0},
      {1, 5, 2},
      {1, 14.99, 2},
      {1, 15, 3},
      {1, 24.99, 3},
      {1, 25, 6},        // midpoint 37.5
      {1, 2999, 448},    // midpoint 2987.5
      {1, 3000, 454},    // midpoint 3025
      {1, 24100, 3967},  // midpoint 24125
      {1, 99999, std::floor(single_top + 0.31 * (100000 - 25 - 51900) + 0.5)},
      {1, 100000, single_top + 0.31 * (100000 - 51900)},
      // 3217.50 + 8526 + 0.31 × 98100.37 = 11743.50 + 30411.1147 → 42154.61 to the cent
      {1, 150000.37, 42154.61},
      {2, 60000, 12153},  // midpoint 60025
      {2, 100000, 0.15 * 35800 + 0.28 * (86500 - 35800) + 0.31 * (100000 - 86500)},
      {3, 43249, std::floor(0.15 * 17900 + 0.28 * (43225 - 17900) + 0.5)},
      {4, 28760, std::floor(0.15 * 28750 + 0.28 * 25 + 0.5)},
      {5, 35800, std::floor(0.15 * 35800 + 0.28 * 25 + 0.5)},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(regular_tax(personal(c.status), c.income), c.expected)
        << "status " << c.status << " income " << c.income;
  }
  // The rate schedule keeps the cents: single, 100000 ends in 50 cents.
  EXPECT_DOUBLE_EQ(regular_tax(personal(1), 100000), 26654.5);
}

TEST(TaxRules, StatusOutsideTheTablesDoesNotFail) {
  // With an unknown status the deduction is 0 even for box counts of 7 or −2, and two exemptions
  // stay at 4,600 without a phase-out. For the regular tax only a result that is not negative is
  // required.
  for (const int16_t status : {int16_t{0}, int16_t{-3}, int16_t{9}}) {
    EXPECT_EQ(standard_deduction(personal(status), 7, 1000), 0);
    EXPECT_EQ(standard_deduction(personal(status, true), -2, 1000), 0);
    EXPECT_EQ(exemption_amount(personal(status, false, false, 2), 200000), 4600);
    EXPECT_GE(regular_tax(personal(status), 50000), 0);
  }
}

}  // namespace
}  // namespace fiscora::tax
