/*
 * Runs complete returns through the computation up to stage 4 and checks the tax lines, the method
 * marks and the Schedule D figures together. A test builds a Return, writes its entries as text
 * into the store with set or personal, calls run_to(4) and only then reads results. An entry
 * changed after a run takes effect with the next run_to(4); three tests rerun the same Return this
 * way, so values left over from the earlier pass would show up as failures.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tax/tax_rules.h"
#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;
// Section numbers, the first argument of Return::set; the others are page, person, copy, field and
// text.
constexpr int kIncome = 1;
constexpr int kGains = 2;
constexpr int kDeductions = 3;
constexpr int kAdjustments = 4;

// With status 1, one exemption and no other entries, taxable income is the wages less 3,600
// standard deduction and 2,300 exemption, as long as the exemption is not phased out. The expected
// values below build on this 5,900.
Return single_with_wages(const char* wages) {
  Return r;
  r.single_self();
  r.set(kIncome, 0, 0, 0, 3, wages);
  return r;
}

// The marks stand in the order tax table, rate schedules, Schedule D, entered tax. The expected
// vector must hold at least four strings, because it is indexed without a bounds check.
void expect_marks(const ComputationResults& res, std::vector<const char*> expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(res.tax_method_marks[i].data(), expected[i]) << what << ", mark " << i;
}

TEST(TaxStage, SingleFromTheTaxTable) {
  Return r = single_with_wages("30,000.00");
  r.run_to(4);
  const auto& t = r.results->tax_lines;
  EXPECT_DOUBLE_EQ(t[tax_line::agi], 30000);
  EXPECT_DOUBLE_EQ(t[tax_line::deduction], 3600);
  EXPECT_DOUBLE_EQ(t[tax_line::agi_less_deduction], 26400);
  EXPECT_DOUBLE_EQ(t[tax_line::exemptions], 2300);
  EXPECT_DOUBLE_EQ(t[tax_line::taxable_income], 24100);
  // The table taxes the middle of the 50-wide row, 24,125: 0.15 × 21,450 + 0.28 × 2,675 =
  // 3,966.50, rounded up to whole dollars.
  EXPECT_DOUBLE_EQ(t[tax_line::tax], 3967);
  expect_marks(*r.results, {"X", "", "", ""}, "tax table");
  EXPECT_DOUBLE_EQ(t[tax_line::total_tax], 3967);
  EXPECT_DOUBLE_EQ(t[tax_line::amount_owed], 3967);
  EXPECT_EQ(t[tax_line::overpayment], 0);
}

TEST(TaxStage, FromTheRateSchedulesAt100000) {
  // The wages are 604 over the 105,250 threshold, and a started step counts whole: 2,300 × 0.98 =
  // 2,254. Then 105,854 − 3,600 − 2,254 lands exactly on 100,000, the first income taxed by the
  // rate schedules.
  Return r = single_with_wages("105,854.00");  // one phase-out step: 2254 for the exemption
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::taxable_income], 100000);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax], 26654.5);
  expect_marks(*r.results, {"", "X", "", ""}, "rate schedules");
}

TEST(TaxStage, ItemizedDeductionsOnlyWhenGreater) {
  Return r = single_with_wages("30,000.00");
  // One cent above the standard deduction is enough to switch to itemizing. The second run
  // overwrites the same entry, so the deduction has to fall back to 3,600.
  r.set(kDeductions, 1, 0, 0, 16, "3,600.01");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::deduction], 3600.01);
  r.set(kDeductions, 1, 0, 0, 16, "1,000.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::deduction], 3600);
}

TEST(TaxStage, DeductionBeyondIncomeGivesNoTaxableIncome) {
  Return r = single_with_wages("2,000.00");
  r.run_to(4);
  // The subtraction line keeps its negative value; only taxable income is cut off at 0.
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::agi_less_deduction], -1600);
  EXPECT_EQ(r.results->tax_lines[tax_line::taxable_income], 0);
  EXPECT_EQ(r.results->tax_lines[tax_line::tax], 0);
}

TEST(TaxStage, DependentStandardDeductionThroughTheStages) {
  const struct {
    const char* wages;
    std::vector<int> boxes;  // Status page fields
    double deduction;
  } cases[] = {
      {"450.00", {11}, 600},
      {"2,000.00", {11}, 2000},
      {"5,000.00", {11, 7}, 4500},
      {"5,000.00", {11, 7, 8}, 5400},
      {"5,000.00", {11, 12}, 0},  // line 33c
      {"5,000.00", {12}, 0},
      {"5,000.00", {}, 3600},
  };
  for (const auto& c : cases) {
    Return r = single_with_wages(c.wages);
    for (const int f : c.boxes) r.personal(1, f, "X");
    r.run_to(4);
    EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::deduction], c.deduction) << c.wages << ", " << c.boxes.size();
  }
}

TEST(TaxStage, EnteredTaxAndTheCapitalGainsRate) {
  Return r = single_with_wages("30,000.00");
  // Field 0 replaces the computed tax, while field 1 is added on top of whichever tax applies.
  r.set(kAdjustments, 0, 0, 0, 0, "5,000.00");
  r.set(kAdjustments, 0, 0, 0, 1, "10.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax_addition], 10);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax], 5010);
  expect_marks(*r.results, {"", "", "", "X"}, "entered");

  // Single, taxable income 60000 with a net long-term gain of 10000: the
  // maximum rate gives regular_tax(50000) + 0.28 × 10000 ...
  Return g = single_with_wages("55,900.00");
  // Proceeds of 12,000 less a cost of 2,000 give the gain: 55,900 + 10,000 − 3,600 − 2,300 =
  // 60,000.
  g.set(kGains, 2, 0, 0, 0, "Land");
  g.set(kGains, 2, 0, 0, 3, "12,000.00");
  g.set(kGains, 2, 0, 0, 6, "2,000.00");
  g.set(kAdjustments, 0, 0, 0, 1, "10.00");
  g.run_to(4);
  ASSERT_DOUBLE_EQ(g.results->tax_lines[tax_line::taxable_income], 60000);
  // regular_tax takes the filing status from the results, so it can only be called here after the
  // run. Asserting the taxable income first keeps a wrong income from showing up as a wrong rate.
  const double regular = regular_tax(*g.results, 50000);
  EXPECT_DOUBLE_EQ(g.results->schedule_d_lines[44], regular + 2800);
  EXPECT_DOUBLE_EQ(g.results->tax_lines[tax_line::tax], regular + 2800 + 10);
  expect_marks(*g.results, {"", "", "X", ""}, "schedule D");

  // ... but a tax the user entered stands, with box d alone.
  g.set(kAdjustments, 0, 0, 0, 0, "5,000.00");
  g.run_to(4);
  // The Schedule D tax of the previous run must be cleared, not merely ignored.
  EXPECT_DOUBLE_EQ(g.results->schedule_d_lines[44], 0);
  EXPECT_DOUBLE_EQ(g.results->tax_lines[tax_line::tax], 5000 + 10);
  expect_marks(*g.results, {"", "", "", "X"}, "entered over schedule D");
}

// Wages 50,000 and a long-term gain of 20,000, a tax of 30,000 entered:
// the old computation put the maximum-rate tax 15,167 on line 38 with box c.
TEST(TaxStage, EnteredTaxStandsOverTheMaximumRate) {
  // Taxable income is 64,100, so the maximum rate would give regular_tax(44100) = 9,567 plus 0.28
  // × 20,000 = 5,600.
  Return r = single_with_wages("50,000.00");
  r.set(kGains, 2, 0, 0, 0, "Shares");
  r.set(kGains, 2, 0, 0, 3, "20,000.00");
  r.set(kAdjustments, 0, 0, 0, 0, "30,000.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax], 30000);
  expect_marks(*r.results, {"", "", "", "X"}, "entered");
}

TEST(TaxStage, AdditionalTaxesCreditsAndOtherTaxes) {
  Return r = single_with_wages("30,000.00");
  r.set(kAdjustments, 0, 0, 0, 2, "100.00");
  // Parentheses make the amount negative. It still counts in the sum, 100 − 5 = 95, but its box
  // stays unmarked.
  r.set(kAdjustments, 0, 0, 0, 3, "(5.00)");
  for (int f = 0; f < 4; ++f) r.set(kAdjustments, 1, 0, 0, f, "1,100.00");
  for (int f = 0; f < 6; ++f) r.set(kAdjustments, 2, 0, 0, f, "10.00");
  r.run_to(4);
  const auto& t = r.results->tax_lines;
  EXPECT_DOUBLE_EQ(t[tax_line::additional_taxes], 95);
  EXPECT_STREQ(r.results->additional_tax_marks[0].data(), "X");
  EXPECT_STREQ(r.results->additional_tax_marks[1].data(), "");
  EXPECT_DOUBLE_EQ(t[tax_line::tax_and_additional], 3967 + 95);
  EXPECT_DOUBLE_EQ(t[tax_line::credits_total], 4400);
  // Credits of 4,400 against 4,062 leave 0 rather than −338, so the total tax is just the six
  // other taxes of 10 each.
  EXPECT_EQ(t[tax_line::tax_after_credits], 0);  // credits beyond line 40
  EXPECT_DOUBLE_EQ(t[15], 10);
  EXPECT_DOUBLE_EQ(t[tax_line::total_tax], 60);
}

TEST(TaxStage, PaymentsAndWithholding) {
  const struct {
    const char* further_withheld;  // Payments page field 0
    const char* payment;           // field 1
    double overpayment;
    double owed;
    const char* mark;
  } cases[] = {
      {"", "", 0, 3967 - 1000, ""},
      {"100.00", "", 0, 3967 - 1100, "X"},  // the Forms 1099 box without any Form 1099
      {"", "2,967.00", 0, 0, ""},           // payments equal to the total tax
      {"", "3,000.00", 33, 0, ""},
  };
  // Each case has 1,000 withheld from wages against a tax of 3,967. Overpayment and amount owed
  // are never both positive: 1,000 + 3,000 leaves 33 overpaid, and an exact match leaves both at
  // 0.
  for (const auto& c : cases) {
    Return r = single_with_wages("30,000.00");
    r.set(kIncome, 0, 0, 0, 2, "1,000.00");
    r.set(kAdjustments, 3, 0, 0, 0, c.further_withheld);
    r.set(kAdjustments, 3, 0, 0, 1, c.payment);
    r.run_to(4);
    const auto& t = r.results->tax_lines;
    EXPECT_DOUBLE_EQ(t[tax_line::overpayment], c.overpayment) << c.payment;
    EXPECT_DOUBLE_EQ(t[tax_line::amount_owed], c.owed) << c.payment;
    EXPECT_STREQ(r.results->withholding_1099_mark.data(), c.mark) << c.further_withheld;
  }
}

TEST(TaxStage, WithholdingOfStagesOneTwoAndFour) {
  Return r = single_with_wages("30,000.00");
  // Withholding comes from three sections: 1,000 + 20 + 300 + 4 = 1,324. The 50 in field 5 is a
  // payment but not withholding, so it appears only in total payments, 1,374.
  r.set(kIncome, 0, 0, 0, 2, "1,000.00");
  r.set(kIncome, 1, 0, 0, 4, "20.00");
  r.set(kGains, 0, 0, 5, 4, "300.00");
  r.set(kAdjustments, 3, 0, 0, 0, "4.00");
  r.set(kAdjustments, 3, 0, 0, 5, "50.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax_withheld], 1324);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::total_payments], 1374);
  // A second complete pass gives the same totals.
  r.run_to(4);
  // Adding to the earlier total instead of starting afresh would give 2,648.
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax_withheld], 1324);
}

TEST(TaxStage, CapitalLossCarryoverAtTheEnd) {
  Return r = single_with_wages("100,000.00");
  // A short-term loss of 1,000 and a long-term loss of 5,000, of which 3,000 may be deducted this
  // year. The short-term loss is used up first, then 2,000 of the long-term loss, so 0 and 3,000
  // carry over.
  r.set(kGains, 0, 0, 0, 3, "1,000.00");
  r.set(kGains, 0, 0, 0, 6, "2,000.00");
  r.set(kGains, 2, 0, 0, 3, "1,000.00");
  r.set(kGains, 2, 0, 0, 6, "6,000.00");
  r.run_to(4);
  const auto& d = r.results->schedule_d_lines;
  EXPECT_DOUBLE_EQ(d[35], 3000);
  EXPECT_DOUBLE_EQ(d[45], r.results->tax_lines[tax_line::agi_less_deduction]);
  EXPECT_DOUBLE_EQ(d[53], 0);
  EXPECT_DOUBLE_EQ(d[60], 3000);
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 97000);
}

}  // namespace
}  // namespace fiscora::tax
