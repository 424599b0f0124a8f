/*
 * Checks the credit in three layers: the table look-up for a given income and set of rates, the
 * rule that decides whether one child qualifies, and whole returns that are filled in, run and
 * read back. The return tests share two helpers, one that starts a return with wages and one that
 * fills a child's row. Inputs go in first, run_to then computes, and only after that are the
 * credit lines, the outcome code and the tax lines read. Expected credits are whole dollars, so
 * they are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tax/earned_income_credit.h"
#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;
// The first argument of Return::set. The tests put wages and interest under 1, premiums and an
// entered credit under 4.
constexpr int kIncome = 1;
constexpr int kAdjustments = 4;

// The Earned Income Credit Table: $50 bands, each band's credit figured at
// its midpoint and rounded to whole dollars, half up.
TEST(EarnedIncomeCreditTable, BandEndsOfEveryColumn) {
  // Incomes sit on either side of the points where the amount changes. The look-up works from the
  // band's midpoint, not the income itself: the rate applies to at most 7520 of it, and the
  // phase-out to what lies over 11840. For 11850 the midpoint is 11875, so 35 is phased out.
  const struct {
    double income;
    // A reference, so each row names the rate constants themselves and holds no copy.
    const CreditRates& rates;
    double expected;
    const char* arithmetic;
  } cases[] = {
      {0, kEicBasicRates[0], 0, "no earned income"},
      {0.01, kEicBasicRates[0], 4, "band 0-50, midpoint 25: .176 x 25 = 4.40"},
      {49.99, kEicBasicRates[0], 4, "same band"},
      {50, kEicBasicRates[0], 13, "midpoint 75: .176 x 75 = 13.20"},
      {7499.99, kEicBasicRates[0], 1316, "midpoint 7475: .176 x 7475 = 1315.60"},
      {7500, kEicBasicRates[0], 1324, "midpoint 7525 over 7520: .176 x 7520 = 1323.52"},
      {7520, kEicBasicRates[0], 1324, "same band"},
      {11849.99, kEicBasicRates[0], 1324, "midpoint 11825, below 11840: no phase-out"},
      {11850, kEicBasicRates[0], 1319, "midpoint 11875: 1323.52 - .1257 x 35 = 1319.12"},
      {15000, kEicBasicRates[0], 923, "midpoint 15025: 1323.52 - .1257 x 3185 = 923.17"},
      {22349.99, kEicBasicRates[0], 6, "midpoint 22325: 1323.52 - .1257 x 10485 = 5.56"},
      {22350, kEicBasicRates[0], 0, "midpoint 22375: 1323.52 - .1257 x 10535 < 0"},
      {22370, kEicBasicRates[0], 0, "the income limit"},
      {0.01, kEicBasicRates[1], 5, "two children: .184 x 25 = 4.60"},
      {7500, kEicBasicRates[1], 1384, ".184 x 7520 = 1383.68"},
      {11850, kEicBasicRates[1], 1379, "1383.68 - .1314 x 35 = 1379.08"},
      {22349.99, kEicBasicRates[1], 6, "1383.68 - .1314 x 10485 = 5.95"},
      {22350, kEicBasicRates[1], 0, "1383.68 - .1314 x 10535 < 0"},
      {0.01, kEicYoungChildRates, 1, "child born in 1992: .05 x 25 = 1.25"},
      {7500, kEicYoungChildRates, 376, ".05 x 7520 = 376"},
      {11850, kEicYoungChildRates, 375, "376 - .0357 x 35 = 374.75"},
      {22349.99, kEicYoungChildRates, 2, "376 - .0357 x 10485 = 1.69"},
      {0.01, kEicHealthInsuranceRates, 2, "health insurance: .06 x 25 = 1.50, half up"},
      {50, kEicHealthInsuranceRates, 5, ".06 x 75 = 4.50, half up"},
      {7500, kEicHealthInsuranceRates, 451, ".06 x 7520 = 451.20"},
      {11850, kEicHealthInsuranceRates, 450, "451.20 - .04285 x 35 = 449.70"},
      {22349.99, kEicHealthInsuranceRates, 2, "451.20 - .04285 x 10485 = 1.92"},
      {22350, kEicHealthInsuranceRates, 0, "451.20 - .04285 x 10535 < 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(eic_table_amount(c.income, c.rates), c.expected) << c.arithmetic;
}

// Over every band of the table: whole dollars, rising to the largest credit
// by 7,520, level to 11,840, falling after it, and none from 22,350 on.
TEST(EarnedIncomeCreditTable, EveryBandOfEveryColumn) {
  for (const CreditRates& rates : {kEicBasicRates[0], kEicBasicRates[1], kEicYoungChildRates, kEicHealthInsuranceRates}) {
    // The product is taken before the conversion to double, and the division brings it to dollars.
    // Adding 0.5 before floor rounds half up: for one child 1323.52 + 0.5 = 1324.02, giving 1324.
    const double largest = std::floor(static_cast<double>(rates.credit * kEicEarnedIncomeAmount) / 100000.0 + 0.5);
    // Starts again at 0 for each column, so the first band is compared with no credit and not with
    // the end of the previous column.
    double before = 0;
    // Bands 0 to 447; the last one starts at 22350.
    for (int band = 0; band * 50 < 22400; ++band) {
      const double low = band * 50.0;
      // A cent above the lower end, because an income of exactly 0 gets no credit while the rest
      // of the first band does.
      const double amount = eic_table_amount(low + 0.01, rates);
      SCOPED_TRACE(low);
      EXPECT_EQ(amount, eic_table_amount(low + 49.99, rates));  // one amount per band
      EXPECT_EQ(amount, std::floor(amount));
      const double midpoint = low + 25;
      // The midpoint picks the branch, as it does in the table. The band from 7500 has midpoint
      // 7525 and is already level; the band from 11800 has 11825 and is still level; the next, at
      // 11875, falls.
      if (midpoint < 7520) {
        EXPECT_GE(amount, before);
      } else if (midpoint < 11840) {
        EXPECT_EQ(amount, largest);
      } else {
        EXPECT_LE(amount, before);
      }
      // Reached only by the last band, whose phase-out exceeds the credit in the four columns.
      if (low >= 22350) {
        EXPECT_EQ(amount, 0);
      }
      before = amount;
    }
  }
}

TEST(EarnedIncomeCredit, QualifyingChildren) {
  const struct {
    // In order: the row has a name, months with the filer, year of birth, checked under age 1,
    // student, disabled. Age is 1992 less the year of birth, so 1973 gives 19.
    ChildFacts child;
    bool qualifies;
    bool born_in_year;
    const char* why;
  } cases[] = {
      {{true, 12, 1980, false, false, false}, true, false, "12 at the end of 1992"},
      {{true, 12, 1974, false, false, false}, true, false, "18: under 19"},
      {{true, 12, 1973, false, false, false}, false, false, "19 and not a student"},
      {{true, 12, 1973, false, true, false}, true, false, "19 and a student"},
      {{true, 12, 1969, false, true, false}, true, false, "23 and a student"},
      {{true, 12, 1968, false, true, false}, false, false, "24: too old for a student"},
      {{true, 12, 1940, false, false, true}, true, false, "disabled, any age"},
      {{true, 12, 0, false, false, true}, true, false, "disabled, no year of birth"},
      {{true, 12, 0, false, false, false}, false, false, "no year of birth"},
      {{true, 12, 1993, false, false, false}, false, false, "a year after 1992 is no year of birth"},
      {{true, 6, 1980, false, false, false}, false, false, "6 months is not more than half the year"},
      {{true, 7, 1980, false, false, false}, true, false, "7 months"},
      {{true, 3, 1992, false, false, false}, true, true, "born in 1992, with the filer since"},
      {{true, 3, 0, true, false, false}, true, true, "no year, but checked under age 1"},
      {{true, 0, 1992, false, false, false}, false, false, "born in 1992, never with the filer"},
      {{false, 12, 1980, false, false, false}, false, false, "a row without a name"},
  };
  for (const auto& c : cases) {
    // Starts as true so that a false afterwards shows the function cleared it, also for a child
    // that does not qualify.
    bool born = true;
    EXPECT_EQ(is_qualifying_child(c.child, born), c.qualifies) << c.why;
    EXPECT_EQ(born, c.born_in_year) << c.why;
  }
}

// A head of household return with box 6a and the given wages.
Return head_of_household(const char* wages) {
  Return r;
  r.status(4);
  r.personal(2, 0, "X");
  r.set(kIncome, 0, 0, 0, 3, wages);
  return r;
}

// Line 6c child `row` (0..7) with its months and year of birth.
void child(Return& r, int row, const char* months, const char* year, const char* letter = "") {
  // Four children to a page: rows 0 to 3 are on page 2, rows 4 to 7 on page 3. Row 5 is therefore
  // the second child of page 3.
  const int page = row < 4 ? 2 : 3;
  const int in_page = row % 4;
  r.personal(page, child_first_field(page, in_page), "Child " + std::to_string(row + 1));
  r.personal(page, child_first_field(page, in_page) + 4, months);
  r.personal(page, child_year_field(page, in_page), year);
  r.personal(page, child_status_field(page, in_page), letter);
}

TEST(EarnedIncomeCredit, HeadOfHouseholdWithOneChildAged12) {
  Return r = head_of_household("10,000.00");
  child(r, 0, "12", "1980");
  // Nothing in results is read before this call. Reading credit lines takes a run to 4; the last
  // test, which looks only at the list of children, runs to 0.
  r.run_to(4);
  const auto& e = r.results->eic_lines;
  // Earned income 10000: band 10000-10050, midpoint over 7520: .176 x 7520
  // = 1323.52, 1324. AGI 10000 is below 11850: the same amount.
  EXPECT_EQ(r.results->eic_child_count, 1);
  EXPECT_EQ(r.results->eic_outcome, eic_outcome::figured);
  EXPECT_EQ(e[eic_line::earned_income], 10000);
  EXPECT_EQ(e[eic_line::basic_for_earned_income], 1324);
  EXPECT_EQ(e[eic_line::basic_for_agi], 1324);
  EXPECT_EQ(e[eic_line::basic_credit], 1324);
  EXPECT_EQ(e[eic_line::total], 1324);
  EXPECT_EQ(r.results->tax_lines[tax_line::earned_income_credit], 1324);
  // Tax: 10000 - 5250 - 2 x 2300 = 150, band 150-175: .15 x 162.50 = 24.38, 24.
  EXPECT_EQ(r.results->tax_lines[tax_line::total_tax], 24);
  EXPECT_EQ(r.results->tax_lines[tax_line::total_payments], 1324);
  // No withholding is entered, so the credit alone makes up the payments, and what exceeds the tax
  // comes back: 1300.
  EXPECT_EQ(r.results->tax_lines[tax_line::overpayment], 1324 - 24);
}

TEST(EarnedIncomeCredit, ReturnsAtTheEdges) {
  const struct {
    const char* wages;
    const char* interest;  // raises AGI above earned income
    int children;
    const char* young;     // year of birth of a further child, "" none
    const char* premiums;
    int16_t outcome;
    // The three credits add up to the total, as in 1379 + 450 + 375 = 2204.
    double basic, health, young_credit, total;
    const char* arithmetic;
  } cases[] = {
      {"7,520.00", "", 1, "", "", eic_outcome::figured, 1324, 0, 0, 1324, ".176 x 7520 = 1323.52"},
      {"7,499.99", "", 1, "", "", eic_outcome::figured, 1316, 0, 0, 1316, ".176 x 7475 = 1315.60"},
      {"11,849.99", "", 1, "", "", eic_outcome::figured, 1324, 0, 0, 1324, "AGI below 11850: no look-up"},
      {"11,850.00", "", 1, "", "", eic_outcome::figured, 1319, 0, 0, 1319, "1323.52 - .1257 x 35"},
      {"7,520.00", "7,480.00", 1, "", "", eic_outcome::figured, 923, 0, 0, 923,
       "earned 1324; AGI 15000: 1323.52 - .1257 x 3185 = 923.17; the smaller"},
      {"1,000.00", "19,000.00", 1, "", "", eic_outcome::figured, 180, 0, 0, 180,
       "earned: .176 x 1025 = 180.40; AGI 20000: 1323.52 - .1257 x 8185 = 294.67; the smaller"},
      {"22,349.99", "", 1, "", "", eic_outcome::figured, 6, 0, 0, 6, "1323.52 - .1257 x 10485 = 5.56"},
      {"22,369.99", "", 1, "", "", eic_outcome::figured, 0, 0, 0, 0, "band 22350-22400: below 0"},
      {"22,370.00", "", 1, "", "", eic_outcome::income_too_high, 0, 0, 0, 0, "the limit"},
      {"10,000.00", "12,370.00", 1, "", "", eic_outcome::income_too_high, 0, 0, 0, 0, "AGI 22370"},
      {"10,000.00", "", 2, "", "", eic_outcome::figured, 1384, 0, 0, 1384, ".184 x 7520 = 1383.68"},
      {"11,850.00", "", 2, "", "", eic_outcome::figured, 1379, 0, 0, 1379, "1383.68 - .1314 x 35"},
      {"10,000.00", "", 0, "1992", "", eic_outcome::figured, 1324, 0, 376, 1700,
       "the child born in 1992 is the one child: 1324 + .05 x 7520"},
      {"10,000.00", "", 1, "", "300.00", eic_outcome::figured, 1324, 300, 0, 1624,
       "health insurance: 451, at most the 300 paid"},
      {"10,000.00", "", 1, "", "600.00", eic_outcome::figured, 1324, 451, 0, 1775, ".06 x 7520 = 451.20"},
      {"11,850.00", "", 1, "1992", "600.00", eic_outcome::figured, 1379, 450, 375, 2204,
       "two children: 1379; 451.20 - .04285 x 35 = 449.70; 376 - .0357 x 35 = 374.75"},
      {"", "", 1, "", "", eic_outcome::no_earned_income, 0, 0, 0, 0, "no earned income"},
      {"10,000.00", "", 0, "", "", eic_outcome::no_qualifying_child, 0, 0, 0, 0, "no child"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arithmetic);
    Return r = head_of_household(c.wages);
    // Interest raises AGI but not earned income, which lets the two look-ups differ. An empty text
    // leaves the field untouched.
    if (c.interest[0] != '\0') r.set(kIncome, 1, 0, 0, 2, c.interest);
    // Born in 1985 and with the filer for 12 months, these children are 7 and qualify.
    for (int i = 0; i < c.children; ++i) child(r, i, "12", "1985");
    // Takes the next free row, so it adds to the others instead of overwriting one. Four months
    // are enough for a child born in 1992.
    if (c.young[0] != '\0') child(r, c.children, "4", c.young);
    // The premiums cap the health insurance credit: the table gives 451, but 300 paid allows only
    // 300. With none entered that credit is 0.
    if (c.premiums[0] != '\0') r.set(kAdjustments, kPremiumsPage, 0, 0, kPremiumsField, c.premiums);
    r.run_to(4);
    const auto& e = r.results->eic_lines;
    // Tells apart zeros with different causes: at 22,369.99 the credit is figured and comes to 0,
    // at 22,370.00 it is refused for income.
    EXPECT_EQ(r.results->eic_outcome, c.outcome);
    EXPECT_EQ(e[eic_line::basic_credit], c.basic);
    EXPECT_EQ(e[eic_line::health_credit], c.health);
    EXPECT_EQ(e[eic_line::young_child_credit], c.young_credit);
    EXPECT_EQ(e[eic_line::total], c.total);
    EXPECT_EQ(r.results->tax_lines[tax_line::earned_income_credit], c.total);
  }
}

TEST(EarnedIncomeCredit, NoneOnASeparateReturn) {
  Return r;
  // Wages and child are those that give 1324 to a head of household, so the filing status alone
  // removes the credit. The child is still counted.
  r.status(3);
  r.personal(2, 0, "X");
  r.set(kIncome, 0, 0, 0, 3, "10,000.00");
  child(r, 0, "12", "1980");
  r.run_to(4);
  EXPECT_EQ(r.results->eic_child_count, 1);
  EXPECT_EQ(r.results->eic_outcome, eic_outcome::separate_return);
  EXPECT_EQ(r.results->tax_lines[tax_line::earned_income_credit], 0);
}

TEST(EarnedIncomeCredit, AnEnteredAmountStands) {
  Return r = head_of_household("10,000.00");
  child(r, 0, "12", "1980");
  // The entered 500 replaces the figured credit on the tax line and in the payments, while the
  // worksheet keeps its own 1324 and the target is marked as entered.
  r.set(kAdjustments, kPremiumsPage, 0, 0, kEarnedIncomeCreditField, "500.00");
  r.run_to(4);
  EXPECT_EQ(r.results->eic_lines[eic_line::total], 1324);
  EXPECT_EQ(r.results->tax_lines[tax_line::earned_income_credit], 500);
  EXPECT_EQ(r.results->tax_lines[tax_line::total_payments], 500);
  EXPECT_TRUE(is_marked(r.results->entered_marks[worksheet_target::earned_income_credit]));
  EXPECT_EQ(r.results->worksheet_amounts[worksheet_target::earned_income_credit], 1324);
}

TEST(EarnedIncomeCredit, TheTwoYoungestChildrenAreListed) {
  Return r = head_of_household("10,000.00");
  child(r, 0, "12", "1975");
  child(r, 1, "12", "1950", "D");  // disabled: qualifies at any age
  child(r, 5, "12", "1988");
  child(r, 6, "12", "1980");
  child(r, 7, "12", "1970");  // 22, not a student: does not qualify
  r.run_to(0);
  // Rows 0, 1, 5 and 6 qualify. The count takes in all four, although only two are listed.
  EXPECT_EQ(r.results->eic_child_count, 4);
  // Entries are row numbers counted from 1, youngest child first, so row 5 appears as 6.
  EXPECT_EQ(r.results->eic_children[0], 6);  // born 1988
  EXPECT_EQ(r.results->eic_children[1], 7);  // born 1980
  EXPECT_FALSE(is_marked(r.results->eic_young_child_mark));
}

}  // namespace
}  // namespace fiscora::tax
