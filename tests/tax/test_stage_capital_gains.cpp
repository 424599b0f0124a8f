/*
 * Checks Schedule D from both ends. The CapitalGainsStage tests enter transactions and other items
 * in a Return, run it through stage 2 and look at schedule_d_lines and the income lines fed from
 * it. The remaining tests call capital_gains_rate_tax and capital_loss_carryover directly on
 * prepared results; these read what stage 2 leaves behind, above all the net short-term (15), net
 * long-term (33) and combined (34) entries and the allowed loss (35). Where a whole schedule is
 * compared, entries not listed must be 0, so a stray write fails too.
 */
#include <gtest/gtest.h>

#include <map>

#include "tax/schedule_d_steps.h"
#include "tax/tax_rules.h"
#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;
constexpr int kIncome = 1;
constexpr int kGains = 2;

// A transaction row: page 0..3, copy.
void transaction(Return& r, int page, int copy, const char* description, const char* sales, const char* cost) {
  // Field 0 is the description, 3 the sales price and 6 the cost; the gain or loss is worked out
  // by the stage. Pages 0 and 1 are short-term, pages 2 and 3 long-term.
  r.set(kGains, page, 0, copy, 0, description);
  r.set(kGains, page, 0, copy, 3, sales);
  r.set(kGains, page, 0, copy, 6, cost);
}

// Checks the listed Schedule D entries; every other entry must be 0.
void expect_schedule_d(const ComputationResults& res, const std::map<int, double>& expected, const char* what) {
  for (int e = 0; e < kScheduleDLines; ++e) {
    // An entry missing from the map is expected to be 0, so the maps list only what a case should
    // produce.
    const auto it = expected.find(e);
    EXPECT_DOUBLE_EQ(res.schedule_d_lines[e], it == expected.end() ? 0.0 : it->second) << what << ", entry " << e;
  }
}

TEST(CapitalGainsStage, OneShortTermLoss) {
  Return r;
  r.single_self();
  transaction(r, 0, 0, "100 sh XYZ", "1,000.00", "1,500.00");
  r.run_to(2);
  // Losses are held as positive amounts in their column (13) and as the allowed deduction (35),
  // but with a minus sign in the net results (15 and 34): 1000 - 1500 = -500.
  expect_schedule_d(*r.results, {{3, 1000}, {13, 500}, {15, -500}, {34, -500}, {35, 500}}, "short loss");
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::capital_gain], -500);
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::capital_gain_distributions], 0);
  // With no other income the AGI goes below zero and is not raised to 0.
  EXPECT_DOUBLE_EQ(r.results->computed_agi, -500);
}

TEST(CapitalGainsStage, StarredRowAllowsNoLossButAFullGain) {
  Return r;
  r.single_self();
  transaction(r, 0, 0, "*Personal car", "1,000.00", "1,500.00");
  r.run_to(2);
  // The star disallows the loss of 500 but the sales still count in entry 3, so only the loss and
  // net entries stay empty.
  expect_schedule_d(*r.results, {{3, 1000}}, "starred loss");
  EXPECT_EQ(r.results->income_lines[income_line::capital_gain], 0);
  EXPECT_EQ(r.results->income_lines[income_line::capital_gain_distributions], 0);

  // Added to the same return, so the starred loss is still there. The gain of 900 - 400 = 500
  // counts in full and is not reduced by the disallowed 500.
  transaction(r, 2, 0, "*Coins", "900.00", "400.00");
  r.run_to(2);
  expect_schedule_d(*r.results, {{3, 1000}, {19, 900}, {32, 500}, {33, 500}, {34, 500}}, "starred gain");
}

TEST(CapitalGainsStage, FirstListRowsFromTheEighthDescribedRowOn) {
  for (const int page : {0, 2}) {
    Return r;
    r.single_self();
    transaction(r, page, 0, "", "5.00", "1.00");  // undescribed, before the eighth: totals only
    // Eight described rows, one more than stay out of the extra lines. The eighth gives sales of
    // 100 and a gain of 50 there; row 9 adds sales of 10 and a loss of 10.
    for (int copy = 1; copy <= 8; ++copy) transaction(r, page, copy, "Lot", "100.00", "50.00");
    transaction(r, page, 9, "", "10.00", "20.00");  // undescribed, after the seventh: on its own lines too
    r.run_to(2);
    const auto& d = r.results->schedule_d_lines;
    const int base = page == 0 ? 0 : 16;  // sales, loss, gain of the extra rows
    const int total = page == 0 ? 3 : 19;
    const int loss = page == 0 ? 13 : 31;
    // The extra lines hold 100 + 10 = 110, while the totals take in all ten rows: sales 5 + 8 x
    // 100 + 10 = 815 and gains 4 + 8 x 50 = 404. The undescribed row 0 is in the totals alone.
    EXPECT_DOUBLE_EQ(d[base], 110) << page;
    EXPECT_DOUBLE_EQ(d[base + 1], 10) << page;
    EXPECT_DOUBLE_EQ(d[base + 2], 50) << page;
    EXPECT_DOUBLE_EQ(d[total], 815) << page;
    EXPECT_DOUBLE_EQ(d[loss], 10) << page;
    EXPECT_DOUBLE_EQ(d[loss + 1], 404) << page;
  }
}

TEST(CapitalGainsStage, SecondListsAndOtherItems) {
  Return r;
  r.single_self();
  transaction(r, 1, 13, "Bond", "2,000.00", "2,600.00");
  transaction(r, 3, 4, "Land", "9,000.00", "4,000.00");
  r.set(kGains, 4, 0, 0, 0, "100.00");
  // Parentheses make an entry negative. It keeps its sign on its own line (10) and joins the loss
  // column (13) as a positive 300.
  r.set(kGains, 4, 0, 1, 2, "(300.00)");
  r.set(kGains, 4, 0, 13, 3, "50.00");
  r.set(kGains, 4, 0, 2, 4, "400.00");      // short-term carryover, a positive amount
  r.set(kGains, 5, 0, 0, 1, "1,000.00");
  r.set(kGains, 5, 0, 0, 2, "(200.00)");
  r.set(kGains, 5, 0, 5, 4, "300.00");
  r.set(kGains, 5, 0, 6, 5, "100.00");      // long-term carryover
  r.run_to(2);
  // Short-term gains of 150 less losses of 1300 give -1150; long-term gains of 6300 less losses of
  // 300 give 6000; together 4850. As that is a gain, entry 35 stays 0 and the whole amount goes to
  // income.
  expect_schedule_d(*r.results,
                    {{4, 2000}, {5, 2600}, {6, 600}, {8, 100}, {10, -300}, {11, 50}, {12, 400},
                     {13, 600 + 300 + 400}, {14, 50 + 100}, {15, 150 - 1300},
                     {20, 9000}, {21, 4000}, {23, 5000}, {25, 1000}, {26, -200}, {29, 300}, {30, 100},
                     {31, 300}, {32, 5000 + 1000 + 300}, {33, 6000}, {34, 4850}},
                    "lists and items");
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::capital_gain], 4850);
}

// A net loss lowers income by at most 3000, or 1500 for status 3; a smaller loss counts whole, and
// 3000.01 is cut to 3000.
TEST(CapitalGainsStage, LossLimitByFilingStatus) {
  const struct {
    int status;
    const char* loss;
    double allowed;
  } cases[] = {{3, "10,000.00", 1500}, {1, "10,000.00", 3000}, {2, "10,000.00", 3000},
               {4, "2,500.00", 2500},  {3, "1,000.00", 1000}, {5, "3,000.01", 3000}};
  for (const auto& c : cases) {
    Return r;
    r.status(c.status);
    r.set(kIncome, 0, 0, 0, 3, "50,000.00");
    r.set(kGains, 5, 0, 0, 3, "");
    r.set(kGains, 5, 0, 0, 5, c.loss);  // long-term carryover
    r.run_to(2);
    EXPECT_DOUBLE_EQ(r.results->schedule_d_lines[35], c.allowed) << c.status << " " << c.loss;
    // Entry 35 is positive and the income line negative: for status 3 and a loss of 10000 they are
    // 1500 and -1500, which leaves a total income of 48500.
    EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::capital_gain], -c.allowed) << c.status;
    EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::total_income], 50000 - c.allowed) << c.status;
    EXPECT_DOUBLE_EQ(r.results->computed_agi, 50000 - c.allowed) << c.status;
  }
}

TEST(CapitalGainsStage, DistributionsAloneGoToLine14) {
  Return r;
  r.single_self();
  // The 200 is both the gross dividend and its capital gain part, so it leaves the dividend line
  // and is counted once in total income.
  r.set(kIncome, 2, 0, 0, 2, "200.00");
  r.set(kIncome, 2, 0, 0, 3, "200.00");
  r.run_to(2);
  EXPECT_DOUBLE_EQ(r.results->schedule_d_lines[28], 200);
  EXPECT_DOUBLE_EQ(r.results->schedule_d_lines[34], 200);
  EXPECT_EQ(r.results->income_lines[income_line::capital_gain], 0);
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::capital_gain_distributions], 200);
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::total_income], 200);  // 0 on line 9, 200 on line 14

  // With a further gain both go to line 13.
  transaction(r, 0, 0, "X", "150.00", "100.00");
  r.run_to(2);
  // The distributions of 200 and the new gain of 50 come together on one line, and the separate
  // line must go back to 0 or the 200 would be counted twice.
  EXPECT_DOUBLE_EQ(r.results->income_lines[income_line::capital_gain], 250);
  EXPECT_EQ(r.results->income_lines[income_line::capital_gain_distributions], 0);
}

TEST(CapitalGainsStage, WithholdingAddsToStageOne) {
  Return r;
  r.single_self();
  r.set(kIncome, 0, 0, 0, 2, "100.00");
  r.set(kGains, 3, 0, 13, 4, "25.00");
  r.run_to(2);
  // Stage 2 must add to the 100 that stage 1 took from the wages, not overwrite it. The mark comes
  // from the 25, since wage withholding does not set it.
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::tax_withheld], 125);
  EXPECT_STREQ(r.results->withholding_1099_mark.data(), "X");
}

// The two steps work on results alone.
ComputationResults schedule_d(int16_t status, double taxable, double line35, std::map<int, double> entries) {
  // Sets the inputs by hand, which allows combinations of entries and taxable income that would be
  // laborious to reach through form fields.
  ComputationResults r;
  r.filing_status = status;
  r.tax_lines[tax_line::taxable_income] = taxable;
  r.tax_lines[tax_line::agi_less_deduction] = line35;
  for (const auto& [e, v] : entries) r.schedule_d_lines[e] = v;
  return r;
}

TEST(CapitalGainsRateTax, TwentyEightPercentOnNetCapitalGain) {
  ComputationResults r = schedule_d(1, 60000, 0, {{33, 10000}, {34, 10000}});
  // An addition to the tax and an old method mark, set beforehand: the step must add the 7 on top
  // of its own result and clear the earlier mark when it sets the one at index 2.
  r.tax_lines[tax_line::tax_addition] = 7;
  set_mark(r.tax_method_marks[tax_method::tax_table], true);
  ASSERT_EQ(capital_gains_rate_tax(r), 1);
  // Taken from regular_tax itself, so this test checks how the parts are put together and does not
  // depend on the rate brackets.
  const double regular = regular_tax(r, 50000);
  expect_schedule_d(r, {{33, 10000}, {34, 10000}, {36, 60000}, {37, 10000}, {38, 50000}, {39, 21450},
                        {40, 50000}, {41, 10000}, {42, regular}, {43, 2800}, {44, regular + 2800}},
                    "single 60000");
  EXPECT_DOUBLE_EQ(r.tax_lines[tax_line::tax], regular + 2800 + 7);
  const char* marks[] = {"", "", "X", ""};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(r.tax_method_marks[i].data(), marks[i]) << i;

  // Most of the income a gain: the 15 % bracket stays with the regular tax.
  r = schedule_d(1, 55000, 0, {{33, 40000}, {34, 45000}});
  ASSERT_EQ(capital_gains_rate_tax(r), 1);
  EXPECT_DOUBLE_EQ(r.schedule_d_lines[38], 15000);
  EXPECT_DOUBLE_EQ(r.schedule_d_lines[40], 21450);
  EXPECT_DOUBLE_EQ(r.schedule_d_lines[41], 33550);
}

// The step applies when taxable income is strictly above the limit for the status and both the net
// long-term gain and the combined net are positive. At 51900 a single filer is still outside, one
// cent more is inside.
TEST(CapitalGainsRateTax, AppliesOnlyAboveThe28PercentBracket) {
  const struct {
    int16_t status;
    double taxable;
    double net_long;
    double net;
    int applies;
  } cases[] = {
      {1, 51900, 10000, 10000, 0}, {1, 51900.01, 10000, 10000, 1}, {2, 86500, 5000, 5000, 0},
      {2, 86501, 5000, 5000, 1},   {3, 43251, 5000, 5000, 1},      {4, 74150, 5000, 5000, 0},
      {5, 90000, 0, 5000, 0},      {1, 90000, 5000, 0, 0},         {1, 90000, 5000, -1, 0},
  };
  for (const auto& c : cases) {
    ComputationResults r = schedule_d(c.status, c.taxable, 0, {{33, c.net_long}, {34, c.net}});
    r.tax_lines[tax_line::tax] = 1234;
    EXPECT_EQ(capital_gains_rate_tax(r), c.applies) << c.status << " " << c.taxable;
    if (!c.applies) {
      // When it does not apply, the step must leave the tax figured earlier and the schedule lines
      // as they were.
      EXPECT_EQ(r.tax_lines[tax_line::tax], 1234);
      EXPECT_EQ(r.schedule_d_lines[36], 0);
    }
  }
}

// The worksheet runs when the net loss is larger than the deduction allowed, or when there is no
// taxable income. The deduction uses up the short-term loss first: with 1000 short and 5000 long,
// 3000 covers the 1000 and 2000 of the long-term loss, so 3000 carries over.
TEST(CapitalLossCarryover, ShortAndLongTermCarryovers) {
  const struct {
    const char* what;
    double taxable;
    double line35;
    std::map<int, double> entries;  // 15, 33, 34, 35 as stage 2 leaves them
    int runs;
    double short_carryover;  // entry 53
    double long_carryover;   // entry 60
  } cases[] = {
      {"short 1000, long 5000", 80000, 90000, {{15, -1000}, {33, -5000}, {34, -6000}, {35, 3000}}, 1, 0, 3000},
      {"short 5000, long gain 3000", 80000, 90000, {{15, -5000}, {33, 3000}, {34, -2000}, {35, 2000}}, 0, 0, 0},
      {"same with no taxable income", 0, 1000, {{15, -5000}, {33, 3000}, {34, -2000}, {35, 2000}}, 1, 0, 0},
      {"short 6000, deduction beyond AGI", 0, -1000, {{15, -6000}, {34, -6000}, {35, 3000}}, 1, 4000, 0},
      {"long 8000, short gain 1000", 40000, 50000, {{15, 1000}, {33, -8000}, {34, -7000}, {35, 3000}}, 1, 0, 4000},
      {"short 4000, long 4000", 40000, 50000, {{15, -4000}, {33, -4000}, {34, -8000}, {35, 3000}}, 1, 1000, 4000},
      {"no capital items, no taxable income", 0, 0, {}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    ComputationResults r = schedule_d(1, c.taxable, c.line35, c.entries);
    EXPECT_EQ(capital_loss_carryover(r), c.runs) << c.what;
    EXPECT_DOUBLE_EQ(r.schedule_d_lines[53], c.short_carryover) << c.what;
    EXPECT_DOUBLE_EQ(r.schedule_d_lines[60], c.long_carryover) << c.what;
    if (!c.runs) {
      EXPECT_EQ(r.schedule_d_lines[45], 0) << c.what;
    }
  }
}

TEST(CapitalLossCarryover, WorksheetLines) {
  ComputationResults r = schedule_d(1, 0, -1000, {{15, -6000}, {34, -6000}, {35, 3000}});
  capital_loss_carryover(r);
  // The deduction really used is the smaller of 3000 and -1000 + 3000 = 2000, so 6000 - 2000 =
  // 4000 carries over. The long-term entries stay 0 because there is no long-term loss.
  expect_schedule_d(r, {{15, -6000}, {34, -6000}, {35, 3000}, {45, -1000}, {46, 3000}, {47, 2000}, {48, 2000},
                        {49, 6000}, {51, 2000}, {52, 2000}, {53, 4000}},
                    "short-term worksheet");
  r = schedule_d(1, 40000, 50000, {{15, 1000}, {33, -8000}, {34, -7000}, {35, 3000}});
  capital_loss_carryover(r);
  // Here the full 3000 is used. The short-term gain of 1000 also absorbs part of the loss, and
  // 8000 - (1000 + 3000) = 4000 carries over.
  expect_schedule_d(r, {{15, 1000}, {33, -8000}, {34, -7000}, {35, 3000}, {45, 50000}, {46, 3000}, {47, 53000},
                        {48, 3000}, {54, 8000}, {55, 1000}, {56, 3000}, {58, 3000}, {59, 4000}, {60, 4000}},
                    "long-term worksheet");
}

}  // namespace
}  // namespace fiscora::tax
