// The worksheets of the income lines: Schedule SE (lines 47 and 25),
// taxable social security benefits (line 21b) and the IRA deduction limit
// (lines 24a and 24b), each as a table of returns at the edges of its 1992
// figures, with the arithmetic beside each case.
#include <gtest/gtest.h>

#include <string>

#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;
constexpr int kIncome = 1;
constexpr int kAdjustmentsSection = 4;
// Income pages and fields.
constexpr int kWages = 0, kInterest = 1, kOther = 2 + 1, kAdjust = 4;
constexpr int kWageField = 3, kPlanBox = 11;
constexpr int kAlimony = 2, kBusiness = 3, kFarm = 6, kBenefits = 11, kTaxableBenefits = 14, kLivedBox = 15;
constexpr int kIraDeduction = 1, kSeHalf = 2, kAlimonyPaid = 5, kContributions = 6;

std::string money(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  return text;
}

// A return of `status` with the taxpayer's box 6a (and 6b when joint).
Return with_status(int status) {
  Return r;
  r.status(status);
  r.personal(2, 0, "X");
  if (status == 2) r.personal(2, 1, "X");
  return r;
}

const double& line(const Return& r, int entry) { return r.results->income_lines[static_cast<size_t>(entry)]; }

TEST(ScheduleSE, PerPersonAtTheEdgesOfItsBases) {
  const struct Case {
    const char* id;
    int status;
    double business, farm, wages;              // the taxpayer's
    double spouse_business, spouse_wages;      // counted only when joint
    double tax, half;                          // lines 47 and 25
  } cases[] = {
      // 30000 × .9235 = 27705; .124 × 27705 = 3435.42; .029 × 27705 = 803.445 → 803.45
      {"the issue's example", 1, 30000, 0, 0, 0, 0, 4238.87, 2119.44},
      // 433.14 × .9235 = 400.0048 → 400.00: owes; .124 × 400 + .029 × 400 = 49.60 + 11.60
      {"net earnings just 400", 1, 433.14, 0, 0, 0, 0, 61.20, 30.60},
      // 433.00 × .9235 = 399.88: under 400, no tax
      {"net earnings under 400", 1, 433, 0, 0, 0, 0, 0, 0},
      // farm 5000 − 1000 = 4000 × .9235 = 3694; 458.056 → 458.06; 107.126 → 107.13; half 282.595 → 282.60
      {"farm and a business loss", 1, -1000, 5000, 0, 0, 0, 565.19, 282.60},
      // wages 55500 fill the social security base; .029 × 9235 = 267.815 → 267.82
      {"wages at the social security base", 1, 10000, 0, 55500, 0, 0, 267.82, 133.91},
      // 55500 − 50000 = 5500 × .124 = 682.00; + 267.82
      {"wages under the social security base", 1, 10000, 0, 50000, 0, 0, 949.82, 474.91},
      // 130200 − 125000 = 5200 × .029 = 150.80
      {"wages under the Medicare base", 1, 10000, 0, 125000, 0, 0, 150.80, 75.40},
      {"wages at the Medicare base", 1, 10000, 0, 130200, 0, 0, 0, 0},
      // 200000 × .9235 = 184700: .124 × 55500 = 6882.00, .029 × 130200 = 3775.80
      {"both bases reached", 1, 200000, 0, 0, 0, 0, 10657.80, 5328.90},
      // 4238.87 + 949.82 = 5188.69; half 2594.345 → 2594.35
      {"joint: each spouse's own wages", 2, 30000, 0, 0, 10000, 50000, 5188.69, 2594.35},
      {"separate: the spouse's copies do not count", 3, 30000, 0, 0, 10000, 0, 4238.87, 2119.44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Return r = with_status(c.status);
    r.set(kIncome, kOther, 0, 0, kBusiness, money(c.business));
    r.set(kIncome, kOther, 0, 0, kFarm, money(c.farm));
    r.set(kIncome, kWages, 0, 0, kWageField, money(c.wages));
    r.set(kIncome, kOther, 1, 0, kBusiness, money(c.spouse_business));
    r.set(kIncome, kWages, 1, 0, kWageField, money(c.spouse_wages));
    r.run_to(4);
    EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::self_employment_tax], c.tax);
    EXPECT_DOUBLE_EQ(line(r, income_line::self_employment_tax_half), c.half);
  }
}

TEST(ScheduleSE, TheIssuesExampleToAdjustedGrossIncome) {
  Return r = with_status(1);
  r.set(kIncome, kOther, 0, 0, kBusiness, "30,000.00");
  r.run_to(4);
  const auto& se = r.results->schedule_se_lines;
  EXPECT_DOUBLE_EQ(se[se_line::net_earnings], 27705);
  EXPECT_DOUBLE_EQ(se[se_line::social_security_tax], 3435.42);
  EXPECT_DOUBLE_EQ(se[se_line::medicare_tax], 803.45);
  // AGI 30000 − 2119.44
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 27880.56);
}

TEST(ScheduleSE, EnteredAmountsStand) {
  Return r = with_status(1);
  r.set(kIncome, kOther, 0, 0, kBusiness, "30,000.00");
  r.set(kAdjustmentsSection, 2, 0, 0, 0, "100.00");  // line 47 entered
  r.set(kIncome, kAdjust, 0, 0, kSeHalf, "0.00");   // line 25 entered as 0
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::self_employment_tax], 100);
  EXPECT_DOUBLE_EQ(line(r, income_line::self_employment_tax_half), 0);
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 30000);
  EXPECT_TRUE(is_marked(r.results->entered_marks[worksheet_target::self_employment_tax]));
  EXPECT_TRUE(is_marked(r.results->entered_marks[worksheet_target::self_employment_tax_half]));
  // What the worksheet gives stays for the Worksheets form to compare.
  EXPECT_DOUBLE_EQ(r.results->worksheet_amounts[worksheet_target::self_employment_tax], 4238.87);
  EXPECT_DOUBLE_EQ(r.results->worksheet_amounts[worksheet_target::self_employment_tax_half], 2119.44);
}

TEST(SocialSecurityBenefits, TaxablePartAtTheBases) {
  const struct Case {
    const char* id;
    int status;
    bool lived_together;
    double wages, benefits, exempt_interest, alimony_paid;
    double taxable, agi;
  } cases[] = {
      // 40000 + 5000 − 25000 = 20000, half 10000; the smaller of 5000 and 10000
      {"the issue's example", 1, false, 40000, 10000, 0, 0, 5000, 45000},
      // 25000 + 5000 − 25000 = 5000, half 2500
      {"inside the base", 1, false, 25000, 10000, 0, 0, 2500, 27500},
      // 20000 + 5000 = 25000: at the base, nothing taxable
      {"at the single base", 1, false, 20000, 10000, 0, 0, 0, 20000},
      // 0.02 over the base: half of it, 0.01
      {"a cent over the base", 1, false, 20000.02, 10000, 0, 0, 0.01, 20000.03},
      {"head of household base", 4, false, 20000, 10000, 0, 0, 0, 20000},
      {"qualifying widow(er) base", 5, false, 25000, 10000, 0, 0, 2500, 27500},
      // 27000 + 5000 = 32000: at the joint base
      {"at the joint base", 2, false, 27000, 10000, 0, 0, 0, 27000},
      // 37000 + 5000 − 32000 = 10000, half 5000
      {"over the joint base", 2, false, 37000, 10000, 0, 0, 5000, 42000},
      // base 0: 10000 + 3000 = 13000, half 6500; the smaller of 3000 and 6500
      {"separate, lived together", 3, true, 10000, 6000, 0, 0, 3000, 13000},
      {"separate, lived apart", 3, false, 10000, 6000, 0, 0, 0, 10000},
      // 18000 + 4000 + 5000 − 25000 = 2000, half 1000; the interest is not in AGI
      {"tax-exempt interest counts", 1, false, 18000, 10000, 4000, 0, 1000, 19000},
      // 30000 + 5000 − 5000 − 25000 = 5000, half 2500; AGI 30000 + 2500 − 5000
      {"adjustments count against it", 1, false, 30000, 10000, 0, 5000, 2500, 27500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Return r = with_status(c.status);
    r.set(kIncome, kWages, 0, 0, kWageField, money(c.wages));
    r.set(kIncome, kOther, 0, 0, kBenefits, money(c.benefits));
    if (c.lived_together) r.set(kIncome, kOther, 0, 1, kLivedBox, "X");
    if (c.exempt_interest > 0) {
      r.set(kIncome, kInterest, 0, 0, 1, "*City bonds");
      r.set(kIncome, kInterest, 0, 0, 2, money(c.exempt_interest));
    }
    if (c.alimony_paid > 0) r.set(kIncome, kAdjust, 0, 0, kAlimonyPaid, money(c.alimony_paid));
    r.run_to(4);
    EXPECT_DOUBLE_EQ(line(r, income_line::taxable_social_security), c.taxable);
    EXPECT_DOUBLE_EQ(r.results->computed_agi, c.agi);
  }
}

TEST(SocialSecurityBenefits, AnEnteredAmountStands) {
  Return r = with_status(1);
  r.set(kIncome, kWages, 0, 0, kWageField, "40,000.00");
  r.set(kIncome, kOther, 0, 0, kBenefits, "10,000.00");
  r.set(kIncome, kOther, 0, 0, kTaxableBenefits, "1,000.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(line(r, income_line::taxable_social_security), 1000);
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 41000);
  EXPECT_TRUE(is_marked(r.results->entered_marks[worksheet_target::taxable_social_security]));
  EXPECT_DOUBLE_EQ(r.results->worksheet_amounts[worksheet_target::taxable_social_security], 5000);
}

TEST(SocialSecurityBenefits, CapitalGainCountsInTheWorksheet) {
  // 20000 + 5000 = 25000 at the base; a long-term gain of 4000 makes 4000
  // over it: half 2000 taxable.
  Return r = with_status(1);
  r.set(kIncome, kWages, 0, 0, kWageField, "20,000.00");
  r.set(kIncome, kOther, 0, 0, kBenefits, "10,000.00");
  r.set(2, 2, 0, 0, 0, "Shares");
  r.set(2, 2, 0, 0, 3, "4,000.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(line(r, income_line::taxable_social_security), 2000);
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 26000);
}

TEST(IraDeduction, LimitsAtThePhaseOutEnds) {
  const struct Case {
    const char* id;
    int status;
    bool lived_together;
    double wages0, wages1;
    bool covered0, covered1;
    double contributions0, contributions1;
    double deduction0, deduction1;
  } cases[] = {
      // 2000 at most: AGI 40000 − 2000 = 38000
      {"the issue's example", 1, false, 40000, 0, false, false, 5000, 0, 2000, 0},
      {"at most the compensation", 1, false, 1500, 0, false, false, 2000, 0, 1500, 0},
      // covered: MAGI 25000 is the lower end, 10000 of room: the full 2000
      {"at the lower end", 1, false, 25000, 0, true, false, 2000, 0, 2000, 0},
      // room 5000: 2000 × 5000 / 10000 = 1000
      {"half way", 1, false, 30000, 0, true, false, 2000, 0, 1000, 0},
      // room 4999: 999.80, up to the next 10: 1000
      {"rounded up to 10", 1, false, 30001, 0, true, false, 2000, 0, 1000, 0},
      // room 4950: 990 exactly stays
      {"a multiple of 10 stays", 1, false, 30050, 0, true, false, 2000, 0, 990, 0},
      // room 1000: 200
      {"200 of room's share", 1, false, 34000, 0, true, false, 2000, 0, 200, 0},
      // room 5: 1.00 → 10, at least 200
      {"at least 200", 1, false, 34995, 0, true, false, 2000, 0, 200, 0},
      {"at the upper end", 1, false, 35000, 0, true, false, 2000, 0, 0, 0},
      {"head of household range", 4, false, 30000, 0, true, false, 2000, 0, 1000, 0},
      // joint range 40000-50000: room 5000 → 1000 each
      {"joint, both working", 2, false, 25000, 20000, true, false, 2000, 2000, 1000, 1000},
      // the spouse covered counts for both
      {"joint, the spouse covered", 2, false, 30000, 20000, false, true, 2000, 2000, 0, 0},
      // not covered: 2000 and the spousal 2250 − 2000 = 250
      {"joint, spousal", 2, false, 30000, 0, false, false, 2000, 2000, 2000, 250},
      // room 5000: 1000 for the worker; spousal 2250 × .5 = 1125 → 1130, less 1000 = 130
      {"joint, spousal phased out", 2, false, 45000, 0, true, false, 2000, 2000, 1000, 130},
      {"joint, the spouse's compensation", 2, false, 30000, 1000, false, false, 2000, 2000, 2000, 1000},
      // separate range 0-10000 when the spouses lived together: room 5000 → 1000
      {"separate, lived together", 3, true, 5000, 0, true, false, 2000, 0, 1000, 0},
      // lived apart all year: the single range; 5000 is under its lower end
      {"separate, lived apart", 3, false, 5000, 0, true, false, 2000, 0, 2000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Return r = with_status(c.status);
    r.set(kIncome, kWages, 0, 0, kWageField, money(c.wages0));
    r.set(kIncome, kWages, 1, 0, kWageField, money(c.wages1));
    if (c.covered0) r.set(kIncome, kWages, 0, 0, kPlanBox, "X");
    if (c.covered1) r.set(kIncome, kWages, 1, 0, kPlanBox, "X");
    if (c.lived_together) r.set(kIncome, kOther, 0, 0, kLivedBox, "X");
    r.set(kIncome, kAdjust, 0, 0, kContributions, money(c.contributions0));
    r.set(kIncome, kAdjust, 1, 0, kContributions, money(c.contributions1));
    r.run_to(4);
    EXPECT_DOUBLE_EQ(line(r, income_line::your_ira_deduction), c.deduction0);
    EXPECT_DOUBLE_EQ(line(r, income_line::spouse_ira_deduction), c.deduction1);
    const double wages = c.wages0 + (c.status == 2 ? c.wages1 : 0);
    EXPECT_DOUBLE_EQ(r.results->computed_agi, wages - c.deduction0 - c.deduction1);
  }
}

TEST(IraDeduction, AnEnteredDeductionStandsAndAlimonyIsCompensation) {
  Return r = with_status(1);
  r.set(kIncome, kWages, 0, 0, kWageField, "40,000.00");
  r.set(kIncome, kAdjust, 0, 0, kContributions, "5,000.00");
  r.set(kIncome, kAdjust, 0, 0, kIraDeduction, "1,500.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(line(r, income_line::your_ira_deduction), 1500);
  EXPECT_TRUE(is_marked(r.results->entered_marks[worksheet_target::your_ira]));
  EXPECT_DOUBLE_EQ(r.results->worksheet_amounts[worksheet_target::your_ira], 2000);

  // Alimony received of 1200 is all the compensation there is.
  Return a = with_status(1);
  a.set(kIncome, kOther, 0, 0, kAlimony, "1,200.00");
  a.set(kIncome, kAdjust, 0, 0, kContributions, "2,000.00");
  a.run_to(4);
  EXPECT_DOUBLE_EQ(line(a, income_line::your_ira_deduction), 1200);
}

// Benefits and a covered IRA together: the IRA limit's modified AGI takes
// the benefits figured without the IRA deduction, the benefits are then
// figured with it. Single, covered, wages 26000, benefits 4000:
//   without the IRA: 26000 + 2000 = 28000 − 25000 = 3000, half 1500;
//   modified AGI 26000 + 1500 = 27500;
//   IRA: 2000 × (35000 − 27500) / 10000 = 1500;
//   with it: 28000 − 1500 − 25000 = 1500, half 750; AGI 26000 + 750 − 1500.
TEST(IraDeduction, WithSocialSecurityBenefits) {
  Return r = with_status(1);
  r.set(kIncome, kWages, 0, 0, kWageField, "26,000.00");
  r.set(kIncome, kWages, 0, 0, kPlanBox, "X");
  r.set(kIncome, kOther, 0, 0, kBenefits, "4,000.00");
  r.set(kIncome, kAdjust, 0, 0, kContributions, "2,000.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->ira_lines[ira_line::modified_agi], 27500);
  EXPECT_DOUBLE_EQ(line(r, income_line::your_ira_deduction), 1500);
  EXPECT_DOUBLE_EQ(line(r, income_line::taxable_social_security), 750);
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 25250);
}

}  // namespace
}  // namespace fiscora::tax
