/*
 * Checks stage 1, which gathers the entries of the income form into the income lines, Schedule B,
 * the tax withheld, AGI and earned income. Each test fills a fresh Return with amounts as text,
 * runs stage 1 and compares the lines; some then change a field or simply run again, so the stage
 * has to build its totals anew each time. Leading stars in a payer's name, the filing status and
 * the kind of field decide where an amount goes.
 */
#include <gtest/gtest.h>

#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;
// The arguments of Return::set that follow it are the page, the person (1 for the spouse), the
// copy of the page, the field and the text.
constexpr int kIncome = 1;

TEST(IncomeStage, NoEntriesGiveZeros) {
  Return r;
  r.single_self();
  r.run_to(1);
  // The loops also cover the totals, so sums over nothing must come out as 0; the mark is then an
  // empty string.
  for (const double v : r.results->income_lines) EXPECT_EQ(v, 0);
  for (const double v : r.results->schedule_b_lines) EXPECT_EQ(v, 0);
  EXPECT_EQ(r.results->computed_agi, 0);
  EXPECT_EQ(r.results->tax_lines[tax_line::tax_withheld], 0);
  EXPECT_STREQ(r.results->withholding_1099_mark.data(), "");
}

TEST(IncomeStage, WagesOfEveryStatementAndCopy) {
  Return r;
  r.single_self();
  // A page holds two statements, with wages in fields 3 and 8 and withholding in 2 and 7. Both
  // statements and both copies are added: 20000 + 1000 + 250.50 = 21250.50. The copies in between
  // stay empty and do not end the search.
  r.set(kIncome, 0, 0, 0, 3, "20,000.00");
  r.set(kIncome, 0, 0, 0, 2, "1,500.00");
  r.set(kIncome, 0, 0, 0, 8, "1000");
  r.set(kIncome, 0, 0, 3, 3, "250.50");
  r.set(kIncome, 0, 0, 3, 7, "99.50");
  r.run_to(1);
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::wages_total], 21250.5);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax_withheld], 1599.5);
  EXPECT_STREQ(r.results->withholding_1099_mark.data(), "");  // wage withholding is no Form 1099
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::total_income], 21250.5);
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 21250.5);
}

TEST(IncomeStage, StarredInterestPayers) {
  const struct {
    const char* payer;
    double taxable;      // line 8a
    double exempt;       // line 8b
    double excludable;   // Schedule B line 3
    double penalty;      // line 28
    double withheld;
    const char* mark;
  } cases[] = {
      {"First Bank", 100, 0, 0, 5, 10, "X"},
      {"", 100, 0, 0, 5, 10, "X"},
      {"*City bonds", 0, 100, 0, 5, 10, "X"},
      // Alone, the exclusion has no interest to come off; its withholding
      // and penalty are not read.
      {"**Savings bonds", 0, 0, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    // The two rows of a page start at fields 1 and 5, each with payer, interest, penalty and
    // withholding in that order; both must be treated alike.
    for (const int row_field : {1, 5}) {
      Return r;
      r.single_self();
      r.set(kIncome, 1, 0, 2, row_field, c.payer);
      r.set(kIncome, 1, 0, 2, row_field + 1, "100.00");
      r.set(kIncome, 1, 0, 2, row_field + 2, "5.00");
      r.set(kIncome, 1, 0, 2, row_field + 3, "10.00");
      r.run_to(1);
      const auto& res = *r.results;
      EXPECT_DOUBLE_EQ(res.income_lines[income_line::taxable_interest], c.taxable) << c.payer;
      EXPECT_DOUBLE_EQ(res.income_lines[income_line::tax_exempt_interest], c.exempt) << c.payer;
      EXPECT_DOUBLE_EQ(res.schedule_b_lines[1], c.excludable) << c.payer;
      EXPECT_DOUBLE_EQ(res.schedule_b_lines[0], c.taxable + c.excludable) << c.payer;  // line 2 without 8b
      EXPECT_DOUBLE_EQ(res.income_lines[income_line::early_withdrawal_penalty], c.penalty) << c.payer;
      EXPECT_DOUBLE_EQ(res.tax_lines[tax_line::tax_withheld], c.withheld) << c.payer;
      EXPECT_STREQ(res.withholding_1099_mark.data(), c.mark) << c.payer;
      // Tax-exempt interest is not income; the penalty is an adjustment.
      EXPECT_DOUBLE_EQ(res.income_lines[income_line::total_income], c.taxable) << c.payer;
      // The penalty lowers AGI even where the interest is exempt: the "*" row has a total income
      // of 0 and an AGI of -5.
      EXPECT_DOUBLE_EQ(res.computed_agi, c.taxable - c.penalty) << c.payer;
    }
  }
}

TEST(IncomeStage, ExcludableSavingsBondInterestIsAtMostLine2) {
  // Savings bond interest is an ordinary row; the amount excluded on Form
  // 8815 comes again as a "**" row. Schedule B lines 2, 3 and 4.
  const struct {
    const char* ordinary;  // interest of the ordinary rows
    const char* excluded;  // the "**" rows
    double line2, line3, line4;
  } cases[] = {
      {"1,000.00", "300.00", 1000, 300, 700},
      {"500.00", "500.00", 500, 500, 0},
      {"500.00", "900.00", 500, 500, 0},  // more than the interest: line 4 is 0, not negative
      {"", "250.00", 0, 0, 0},
      {"(40.00)", "100.00", -40, 0, -40},  // a negative interest entry stays as entered
  };
  for (const auto& c : cases) {
    Return r;
    r.single_self();
    r.set(kIncome, 1, 0, 0, 1, "Savings bonds");
    r.set(kIncome, 1, 0, 0, 2, c.ordinary);
    // Placed in another copy and in the second row of its page, so the limit has to be applied to
    // the totals after the rows are read, not row by row.
    r.set(kIncome, 1, 0, 3, 5, "**Form 8815");
    r.set(kIncome, 1, 0, 3, 6, c.excluded);
    r.run_to(1);
    const auto& b = r.results->schedule_b_lines;
    EXPECT_DOUBLE_EQ(b[0], c.line2) << c.ordinary << " " << c.excluded;
    EXPECT_DOUBLE_EQ(b[1], c.line3) << c.ordinary << " " << c.excluded;
    EXPECT_DOUBLE_EQ(b[2], c.line4) << c.ordinary << " " << c.excluded;
    EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::taxable_interest], c.line4);
    EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::total_income], c.line4);
  }
}

TEST(IncomeStage, DividendsAndScheduleB) {
  Return r;
  r.single_self();
  r.set(kIncome, 2, 0, 0, 2, "1,000.00");  // gross
  r.set(kIncome, 2, 0, 0, 3, "200.00");    // capital gain distributions
  r.set(kIncome, 2, 0, 0, 4, "50.00");     // nontaxable
  r.set(kIncome, 2, 0, 1, 7, "300.00");
  r.set(kIncome, 2, 0, 1, 10, "0.00");
  r.run_to(1);
  const auto& b = r.results->schedule_b_lines;
  // Gross dividends 1000 + 300 = 1300; the capital gain and nontaxable parts, 200 + 50 = 250, come
  // off and leave 1050 as dividend income.
  EXPECT_DOUBLE_EQ(b[3], 1300);
  EXPECT_DOUBLE_EQ(b[4], 200);
  EXPECT_DOUBLE_EQ(b[5], 50);
  EXPECT_DOUBLE_EQ(b[6], 250);
  EXPECT_DOUBLE_EQ(b[7], 1050);
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::dividend_income], 1050);
  EXPECT_STREQ(r.results->withholding_1099_mark.data(), "");  // "0.00" withholding is none

  // Replaces the "0.00" in the same field; the smallest change that makes the withholding real
  // must also set the mark.
  r.set(kIncome, 2, 0, 1, 10, "1.00");
  r.run_to(1);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax_withheld], 1);
  EXPECT_STREQ(r.results->withholding_1099_mark.data(), "X");
}

TEST(IncomeStage, OtherIncomeFieldsToTheirLines) {
  // Other page field 1 + i to income line entry kLine[i]. 400.00 of
  // business or farm income is 369.40 of net earnings, too little for
  // self-employment tax; 400.00 of benefits makes none taxable.
  constexpr int kLine[] = {4, 5, 6, 9, 14, 15, 16, 19, 10, 12, 17, 11, 13, 18};
  for (int i = 0; i < 14; ++i) {
    Return r;
    r.single_self();
    r.set(kIncome, 3, 0, 1, 1 + i, "400.00");
    r.run_to(1);
    for (int e = 0; e < kIncomeLines; ++e) {
      const double expected = e == kLine[i] ? 400 : 0;
      // The two totals may include the amount, so they are left out here; total income is checked
      // after the loop.
      if (e == income_line::total_income || e == income_line::adjusted_gross_income) continue;
      EXPECT_EQ(r.results->income_lines[e], expected) << "field " << 1 + i << " entry " << e;
    }
    // The gross amounts of lines 16a, 17a and 21a are not income.
    const bool gross = kLine[i] == 10 || kLine[i] == 12 || kLine[i] == 17;
    EXPECT_EQ(r.results->income_lines[income_line::total_income], gross ? 0 : 400) << "field " << 1 + i;
  }
}

TEST(IncomeStage, AdjustmentsAndEarnedIncome) {
  Return r;
  r.single_self();
  r.set(kIncome, 0, 0, 0, 3, "30,000.00");
  r.set(kIncome, 3, 0, 0, 3, "5,000.00");   // business income
  r.set(kIncome, 3, 0, 0, 6, "(1,000.00)");  // farm loss
  r.set(kIncome, 3, 0, 0, 2, "2,000.00");   // alimony received: not earned
  r.set(kIncome, 4, 0, 0, 1, "2,000.00");   // your IRA
  r.set(kIncome, 4, 0, 1, 2, "353.25");     // one-half of self-employment tax
  r.set(kIncome, 4, 0, 0, 3, "100.00");
  r.set(kIncome, 4, 0, 0, 4, "200.00");
  r.set(kIncome, 4, 0, 0, 5, "300.00");     // alimony paid
  r.run_to(1);
  const auto& lines = r.results->income_lines;
  EXPECT_DOUBLE_EQ(lines[21], 2000);
  EXPECT_DOUBLE_EQ(lines[23], 353.25);
  EXPECT_DOUBLE_EQ(lines[24], 100);
  EXPECT_DOUBLE_EQ(lines[25], 200);
  EXPECT_DOUBLE_EQ(lines[27], 300);
  // 2000 + 353.25 + 100 + 200 + 300. The entries come from two copies of the page and are added
  // together.
  EXPECT_DOUBLE_EQ(lines[income_line::total_adjustments], 2953.25);
  EXPECT_DOUBLE_EQ(lines[income_line::total_income], 36000);
  EXPECT_DOUBLE_EQ(lines[income_line::adjusted_gross_income], 36000 - 2953.25);
  EXPECT_DOUBLE_EQ(r.results->computed_agi, 36000 - 2953.25);
  // Business and farm results count as earned, the loss with its sign, and half of the
  // self-employment tax comes off. Alimony received is in total income (36000) but not here, and
  // the other adjustments lower AGI alone.
  EXPECT_DOUBLE_EQ(r.results->earned_income, 30000 + 5000 - 1000 - 353.25);
}

// The spouse's wages of 500 and IRA of 400 are entered in each case but are read only with status
// 2, where wages come to 1000 + 500 = 1500. For the other statuses the entries stay on the form
// without effect.
TEST(IncomeStage, SpouseCountsOnlyOnAJointReturn) {
  const struct {
    int status;
    double wages;
    double spouse_ira;
  } cases[] = {{2, 1500, 400}, {3, 1000, 0}, {1, 1000, 0}, {4, 1000, 0}};
  for (const auto& c : cases) {
    Return r;
    r.status(c.status);
    r.set(kIncome, 0, 0, 0, 3, "1,000.00");
    r.set(kIncome, 0, 1, 3, 8, "500.00");
    r.set(kIncome, 4, 1, 0, 1, "400.00");
    r.run_to(1);
    EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::wages_total], c.wages) << "status " << c.status;
    EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::spouse_ira_deduction], c.spouse_ira) << "status " << c.status;
    // The spouse's deduction must not slip onto the taxpayer's line, whether it is counted or
    // ignored.
    EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::your_ira_deduction], 0) << "status " << c.status;
  }
}

TEST(IncomeStage, RunningAgainGivesTheSameResults) {
  Return r;
  r.single_self();
  r.set(kIncome, 0, 0, 0, 3, "1,000.00");
  r.set(kIncome, 1, 0, 0, 4, "12.00");
  r.run_to(1);
  r.run_to(1);
  // Totals carried over from the first run would show as wages of 2000 and withholding of 24. The
  // withholding also counts although its row has no payer or interest.
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::wages_total], 1000);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax_withheld], 12);
}

}  // namespace
}  // namespace fiscora::tax
