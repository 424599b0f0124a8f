#include <gtest/gtest.h>

#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;
constexpr int kIncome = 1;
constexpr int kDeductions = 3;

// A return with the given status and adjusted gross income (as wages).
Return with_agi(int status, const char* wages) {
  Return r;
  r.status(status);
  r.set(kIncome, 0, 0, 0, 3, wages);
  return r;
}

TEST(ItemizedStage, EveryAmountToItsLine) {
  const struct {
    int page;
    int field;
    int entry;
  } cases[] = {{0, 16, 0},  {1, 16, 4},  {2, 16, 5},  {3, 16, 6},  {4, 16, 8},  {5, 1, 9},
               {5, 2, 10},  {5, 3, 11},  {6, 16, 13}, {7, 13, 14}, {7, 12, 15}, {8, 0, 17},
               {8, 1, 18},  {9, 16, 19}, {10, 16, 20}, {11, 16, 25}};
  for (const auto& c : cases) {
    Return r = with_agi(1, "0.00");
    r.set(kDeductions, c.page, 0, 0, c.field, "100.00");
    r.set(kDeductions, c.page, 0, 3, c.field, "23.00");  // every copy counts
    r.run_to(3);
    EXPECT_DOUBLE_EQ(r.results->schedule_a_lines[c.entry], 123) << "page " << c.page << " field " << c.field;
    // Gifts are limited to half of an AGI of 0.
    const bool gift = c.entry >= 13 && c.entry <= 15;
    EXPECT_DOUBLE_EQ(r.results->itemized_deductions, gift ? 0 : 123) << "page " << c.page << " field " << c.field;
  }
}

TEST(ItemizedStage, FloorsAndGroupSums) {
  Return r = with_agi(1, "40,000.00");
  r.set(kDeductions, 0, 0, 0, 16, "3,000.00");
  r.set(kDeductions, 1, 0, 0, 16, "1,000.00");
  r.set(kDeductions, 2, 0, 1, 16, "2,000.00");
  r.set(kDeductions, 4, 0, 0, 16, "5,000.00");
  r.set(kDeductions, 5, 0, 2, 3, "500.00");
  r.set(kDeductions, 6, 0, 0, 16, "300.00");
  r.set(kDeductions, 9, 0, 0, 16, "900.00");
  r.set(kDeductions, 10, 0, 0, 16, "200.00");
  r.run_to(3);
  const auto& a = r.results->schedule_a_lines;
  EXPECT_DOUBLE_EQ(a[1], 40000);
  EXPECT_DOUBLE_EQ(a[2], 3000);
  EXPECT_DOUBLE_EQ(a[3], 0);  // medical expenses at the floor
  EXPECT_DOUBLE_EQ(a[7], 3000);
  EXPECT_DOUBLE_EQ(a[12], 5500);
  EXPECT_DOUBLE_EQ(a[16], 300);
  EXPECT_DOUBLE_EQ(a[21], 1100);
  EXPECT_DOUBLE_EQ(a[22], 40000);
  EXPECT_DOUBLE_EQ(a[23], 800);
  EXPECT_DOUBLE_EQ(a[24], 300);
  EXPECT_DOUBLE_EQ(a[26], 3000 + 5500 + 300 + 300);
  EXPECT_DOUBLE_EQ(r.results->itemized_deductions, a[26]);
}

TEST(ItemizedStage, OverallLimitation) {
  const struct {
    const char* what;
    int status;
    const char* wages;
    double expected;
  } cases[] = {
      {"at the threshold", 1, "105,250.00", 20000},
      {"3 % of the excess", 1, "115,250.00", 20000 - 300},
      {"joint, same threshold", 2, "115,250.00", 20000 - 300},
      {"separate, half the threshold", 3, "60,000.00", 20000 - 0.03 * (60000 - 52625)},
      {"separate at its threshold", 3, "52,625.00", 20000},
      {"80 % cap", 4, "1,105,250.00", 20000 - 16000},
  };
  for (const auto& c : cases) {
    Return r = with_agi(c.status, c.wages);
    r.set(kDeductions, 1, 0, 0, 16, "12,000.00");  // taxes
    r.set(kDeductions, 6, 0, 0, 16, "8,000.00");   // gifts
    r.run_to(3);
    EXPECT_DOUBLE_EQ(r.results->itemized_deductions, c.expected) << c.what;
    EXPECT_DOUBLE_EQ(r.results->schedule_a_lines[26], c.expected) << c.what;
  }
}

TEST(ItemizedStage, ExemptDeductionsEscapeTheLimitation) {
  // Medical expenses above the floor, investment interest and casualty
  // losses only: nothing to limit.
  Return r = with_agi(1, "1,000,000.00");
  r.set(kDeductions, 0, 0, 0, 16, "100,000.00");
  r.set(kDeductions, 5, 0, 0, 3, "4,000.00");
  r.set(kDeductions, 8, 0, 0, 0, "6,000.00");
  r.run_to(3);
  EXPECT_DOUBLE_EQ(r.results->itemized_deductions, 100000 - 75000 + 4000 + 6000);

  // Starred rows 0 to 3 of the other miscellaneous deductions list are exempt.
  const struct {
    const char* description;
    int row;
    double exempt;
  } cases[] = {{"*Gambling losses", 0, 1000}, {"Gambling losses", 0, 0}, {"*Estate tax", 3, 1000}, {"*Row 5", 4, 0}};
  for (const auto& c : cases) {
    Return s = with_agi(1, "1,105,250.00");  // 3 % of the excess: 30000
    s.set(kDeductions, 11, 0, 2, 2 * c.row, c.description);
    s.set(kDeductions, 11, 0, 2, 2 * c.row + 1, "1,000.00");
    s.set(kDeductions, 11, 0, 2, 16, "1,000.00");
    s.set(kDeductions, 1, 0, 0, 16, "9,000.00");
    s.run_to(3);
    // 80 % of what is subject to the limitation: 10000 less the exempt part.
    EXPECT_DOUBLE_EQ(s.results->itemized_deductions, 10000 - 0.8 * (10000 - c.exempt))
        << c.description << " row " << c.row;
  }
  // The exempt amount comes from the list rows, not from the page total.
  Return t = with_agi(1, "1,105,250.00");
  t.set(kDeductions, 11, 0, 0, 0, "*Exempt");
  t.set(kDeductions, 11, 0, 0, 1, "500.00");
  t.set(kDeductions, 1, 0, 0, 16, "1,000.00");
  t.run_to(3);
  EXPECT_DOUBLE_EQ(t.results->itemized_deductions, 1000 - 0.8 * 500);
}

}  // namespace
}  // namespace fiscora::tax

namespace fiscora::tax {
namespace {

// A negative AGI (a business loss of 100) with nothing spent: the floors
// are taken of an AGI of 0, so nothing is deducted. Before, the floors
// were −7.50 and −2.00 and lines 4 and 24 deducted 7.50 and 2.00.
TEST(ItemizedStage, FloorsOfANegativeIncomeAreZero) {
  using testing::Return;
  Return r;
  r.status(1);
  r.set(1, 3, 0, 0, 3, "(100.00)");
  r.run_to(3);
  const auto& a = r.results->schedule_a_lines;
  EXPECT_DOUBLE_EQ(a[1], -100);
  EXPECT_DOUBLE_EQ(a[2], 0);
  EXPECT_DOUBLE_EQ(a[3], 0);
  EXPECT_DOUBLE_EQ(a[23], 0);
  EXPECT_DOUBLE_EQ(a[24], 0);
  EXPECT_DOUBLE_EQ(r.results->itemized_deductions, 0);
}

// The floor rounded where it is computed, so that the printed lines add
// up: .075 × 25259 = 1894.425 → 1894.43; 29611.37 − 1894.43 = 27716.94.
// Before, line 3 printed 1,894.42 beside a line 4 of 27,716.94.
TEST(ItemizedStage, TheMedicalFloorToTheCentSoTheLinesAddUp) {
  using testing::Return;
  Return r;
  r.status(1);
  r.set(1, 0, 0, 0, 3, "25,259.00");
  r.set(3, 0, 0, 0, 16, "29,611.37");
  r.run_to(3);
  const auto& a = r.results->schedule_a_lines;
  EXPECT_DOUBLE_EQ(a[2], 1894.43);
  EXPECT_DOUBLE_EQ(a[3], 27716.94);
}

// Gifts 15000 on an AGI of 20000: line 16 is 10000 and 5000 carries over;
// taxable income 20000 − 10000 − 2300 = 7700 (it was 2700 with all of the
// gifts deducted).
TEST(ItemizedStage, GiftsAtMostHalfOfIncomeAndTheRestCarriedOver) {
  using testing::Return;
  Return r;
  r.single_self();
  r.set(1, 0, 0, 0, 3, "20,000.00");
  r.set(3, 6, 0, 0, 16, "15,000.00");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->schedule_a_lines[16], 10000);
  EXPECT_DOUBLE_EQ(r.results->gift_carryover, 5000);
  EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::taxable_income], 7700);

  // Under the limit nothing carries over; line 15's carryover from 1991 counts in it.
  r.set(3, 6, 0, 0, 16, "6,000.00");
  r.set(3, 7, 0, 0, 12, "3,999.99");
  r.run_to(4);
  EXPECT_DOUBLE_EQ(r.results->schedule_a_lines[16], 9999.99);
  EXPECT_DOUBLE_EQ(r.results->gift_carryover, 0);
}

}  // namespace
}  // namespace fiscora::tax
