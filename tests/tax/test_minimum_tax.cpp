/*
 * Checks the alternative minimum tax on two levels. The first two tests call figure_minimum_tax
 * directly on a hand-filled ComputationResults, which lets them hit exact thresholds without
 * entering a return. The later ones enter form fields in a Return, run it through stage 4 and
 * follow the amounts from Schedule A into amt_lines, and in some tests on to the worksheet and
 * tax_lines. The last test covers the override, where an amount the user entered takes the place
 * of the computed one.
 */
#include <gtest/gtest.h>

#include "tax/minimum_tax.h"
#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;
constexpr int kIncome = 1;
constexpr int kDeductions = 3;
constexpr int kAdjustments = 4;

// A return that does not itemize, with Form 1040 line 35 and line 38 given:
// line 1 adds the standard deduction back, so AMTI = line 35 + line 34.
ComputationResults standard_return(int16_t status, double line35, double deduction, double tax) {
  // The other lines keep their start values. AGI is rebuilt from the two given amounts so that the
  // three lines agree: 97000 and 3000 give an AGI of 100000.
  ComputationResults r;
  r.filing_status = status;
  r.tax_lines[tax_line::agi] = line35 + deduction;
  r.tax_lines[tax_line::deduction] = deduction;
  r.tax_lines[tax_line::agi_less_deduction] = line35;
  r.tax_lines[tax_line::tax] = tax;
  return r;
}

// The exemption falls by 25 cents for each dollar of AMTI above a threshold that depends on the
// filing status, and is gone after four times its own amount: for single, 112500 + 4 x 30000 =
// 232500. The rows sit on and just beside these points.
TEST(MinimumTax, ExemptionPhaseOut) {
  const struct {
    int16_t status;
    double amti;
    double exemption;
    const char* arithmetic;
  } cases[] = {
      {1, 112500, 30000, "single: no excess"},
      {1, 112501, 29999.75, "30000 - .25 x 1"},
      {1, 232499, 0.25, "30000 - .25 x 119999 = 0.25"},
      {1, 232500, 0, "30000 - .25 x 120000"},
      {1, 300000, 0, "never below 0"},
      {4, 112500, 30000, "head of household as single"},
      {4, 122500, 27500, "30000 - .25 x 10000"},
      {2, 150000, 40000, "joint"},
      {2, 150002, 39999.50, "40000 - .25 x 2"},
      {2, 310000, 0, "40000 - .25 x 160000"},
      {5, 150000, 40000, "qualifying widow(er) as joint"},
      {5, 200000, 27500, "40000 - .25 x 50000"},
      {3, 75000, 20000, "separate"},
      {3, 75000.02, 19999.99, "20000 - .25 x 0.02 = 20000 - 0.005, to the cent 0.01"},
      {3, 155000, 0, "20000 - .25 x 80000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arithmetic);
    // Takes 3000 off and has it added back as the standard deduction, so AMTI comes out at the
    // row's amount: 112500 is entered as 109500 + 3000. The regular tax is 0 because the tax
    // comparison is left to the next test.
    ComputationResults r = standard_return(c.status, c.amti - 3000, 3000, 0);
    figure_minimum_tax(r, false);
    const auto& m = r.amt_lines;
    EXPECT_EQ(m[amt_line::standard_deduction], 3000);
    EXPECT_EQ(m[amt_line::amti], c.amti);
    EXPECT_EQ(m[amt_line::exemption], c.exemption);
    EXPECT_EQ(m[amt_line::exemption_result], c.exemption);
    EXPECT_DOUBLE_EQ(m[amt_line::amti_over_exemption], c.amti - c.exemption);
  }
}

TEST(MinimumTax, TentativeTaxLessTheRegularTax) {
  // AMTI 100000, single: exemption 30000, 70000 x .24 = 16800.
  const struct {
    // The foreign tax credit comes off the regular tax before the comparison, so it raises the
    // minimum tax: 16000 - 1000 = 15000, and 16800 - 15000 = 1800. With 17000 the difference would
    // be -200 and the result is 0.
    double tax;
    double foreign_tax_credit;
    double minimum_tax;
  } cases[] = {{16000, 0, 800}, {16800, 0, 0}, {17000, 0, 0}, {16000, 1000, 1800}};
  for (const auto& c : cases) {
    ComputationResults r = standard_return(1, 97000, 3000, c.tax);
    r.tax_lines[tax_line::foreign_tax_credit] = c.foreign_tax_credit;
    figure_minimum_tax(r, false);
    EXPECT_EQ(r.amt_lines[amt_line::tentative_minimum_tax], 16800);
    EXPECT_EQ(r.amt_lines[amt_line::regular_tax], c.tax - c.foreign_tax_credit);
    EXPECT_EQ(r.amt_lines[amt_line::minimum_tax], c.minimum_tax) << c.tax;
  }
}

// Single, wages 300000, state income taxes 100000.
Return high_state_taxes() {
  // Returned with its fields entered but not yet computed, so that a test can add further entries
  // before it calls run_to.
  Return r;
  r.single_self();
  r.set(kIncome, 0, 0, 0, 3, "300,000.00");
  r.set(kDeductions, 1, 0, 0, 16, "100,000.00");
  return r;
}

TEST(MinimumTax, HighStateTaxes) {
  // Schedule A: the overall limitation .03 x (300000 - 105250) = 5842.50
  // (less than .8 x 100000), line 26 94157.50; line 35 205842.50; no
  // exemptions (78 steps).
  Return r = high_state_taxes();
  r.run_to(4);
  const auto& m = r.results->amt_lines;
  // The return itemizes, so there is no standard deduction to add back; the taxes are added back
  // instead.
  EXPECT_EQ(m[amt_line::standard_deduction], 0);
  EXPECT_EQ(m[amt_line::taxes], 100000);
  EXPECT_EQ(m[amt_line::adjustments_total], 100000);
  EXPECT_EQ(m[amt_line::income_less_deductions], 205842.50);
  EXPECT_EQ(m[amt_line::itemized_limitation], -5842.50);
  EXPECT_EQ(m[amt_line::amti], 300000);
  // Exemption: 30000 - .25 x (300000 - 112500) < 0.
  EXPECT_EQ(m[amt_line::exemption_excess], 187500);
  EXPECT_EQ(m[amt_line::exemption_reduction], 46875);
  EXPECT_EQ(m[amt_line::exemption], 0);
  EXPECT_EQ(m[amt_line::tentative_minimum_tax], 72000);  // .24 x 300000
  // Regular tax on 205842.50: .15 x 21450 + .28 x 30450 + .31 x 153942.50
  // = 3217.50 + 8526 + 47722.18 = 59465.68; AMT 72000 - 59465.68.
  EXPECT_DOUBLE_EQ(m[amt_line::regular_tax], 59465.68);
  EXPECT_DOUBLE_EQ(m[amt_line::minimum_tax], 12534.32);
  // The amount was computed, not entered, so the mark stays clear, and the same figure must reach
  // the worksheet and the tax line unchanged.
  EXPECT_FALSE(is_marked(r.results->entered_marks[worksheet_target::minimum_tax]));
  EXPECT_EQ(r.results->worksheet_amounts[worksheet_target::minimum_tax], m[amt_line::minimum_tax]);
  EXPECT_EQ(r.results->tax_lines[tax_line::minimum_tax], m[amt_line::minimum_tax]);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::total_tax], m[amt_line::regular_tax] + m[amt_line::minimum_tax]);
}

// The adjustment is the smaller of the Schedule A medical deduction and 2.5 % of AGI. Expenses of
// 5000 leave 2000 above the floor, cut to 1000; expenses of 3500 leave 500, which is below 1000
// and counts whole.
TEST(MinimumTax, MedicalBetweenSevenAndAHalfAndTenPercent) {
  // AGI 40000: the 7.5 % floor 3000, 2.5 % of AGI 1000.
  const struct {
    const char* medical;
    double line4, line2;
  } cases[] = {{"5,000.00", 2000, 1000}, {"3,500.00", 500, 500}, {"3,000.00", 0, 0}};
  for (const auto& c : cases) {
    Return r;
    r.single_self();
    r.set(kIncome, 0, 0, 0, 3, "40,000.00");
    r.set(kDeductions, 0, 0, 0, 16, c.medical);
    r.set(kDeductions, 1, 0, 0, 16, "4,000.00");  // so that the return itemizes
    r.run_to(4);
    EXPECT_EQ(r.results->schedule_a_lines[3], c.line4) << c.medical;
    EXPECT_EQ(r.results->amt_lines[amt_line::medical], c.line2) << c.medical;
    // The 4000 of taxes is added back in full beside the medical part: 1000 + 4000 = 5000 in the
    // first row.
    EXPECT_EQ(r.results->amt_lines[amt_line::adjustments_total], c.line2 + 4000) << c.medical;
  }
}

TEST(MinimumTax, StandardDeductionAndTaxRefund) {
  // Single, wages 50000, a state tax refund of 500 (line 10): line 1 the
  // standard deduction 3600, line 6 (500); AMTI = line 35 + 3600 - 500.
  Return r;
  r.single_self();
  r.set(kIncome, 0, 0, 0, 3, "50,000.00");
  // The refund is part of total income, which makes it 50500, and comes out again for AMTI: 46900
  // + 3600 - 500 = 50000.
  r.set(kIncome, 3, 0, 0, 1, "500.00");
  r.run_to(4);
  const auto& m = r.results->amt_lines;
  EXPECT_EQ(m[amt_line::standard_deduction], 3600);
  EXPECT_EQ(m[amt_line::tax_refund], -500);
  EXPECT_EQ(m[amt_line::income_less_deductions], 50500 - 3600);
  EXPECT_EQ(m[amt_line::amti], 50000);
  EXPECT_EQ(m[amt_line::exemption], 30000);
  EXPECT_EQ(m[amt_line::tentative_minimum_tax], 4800);  // .24 x 20000
  // The regular tax on this income is already above 4800, so the difference is negative and the
  // line stays at 0.
  EXPECT_EQ(m[amt_line::minimum_tax], 0);
  EXPECT_EQ(r.results->tax_lines[tax_line::minimum_tax], 0);
}

TEST(MinimumTax, AnEnteredAmountStands) {
  Return r = high_state_taxes();
  r.set(kAdjustments, 2, 0, 0, 1, "1,000.00");
  r.run_to(4);
  // The AMT lines are still worked out in full, to 12534.32 as in HighStateTaxes; the entry
  // replaces the amount only where it is carried to the return, and the mark records that.
  EXPECT_GT(r.results->amt_lines[amt_line::minimum_tax], 12000);
  EXPECT_EQ(r.results->tax_lines[tax_line::minimum_tax], 1000);
  EXPECT_TRUE(is_marked(r.results->entered_marks[worksheet_target::minimum_tax]));
  // An entered 0 stands too: no minimum tax on the return.
  r.set(kAdjustments, 2, 0, 0, 1, "0.00");
  r.run_to(4);
  EXPECT_EQ(r.results->tax_lines[tax_line::minimum_tax], 0);
}

}  // namespace
}  // namespace fiscora::tax
