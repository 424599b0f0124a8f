// Schedule B: amounts, name line and the two payer lists.

#include <gtest/gtest.h>

#include <string>

#include "forms/fill_schedule_b.h"
#include "forms/placements.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::ending_at;
using testing::text_at;
using testing::trimmed;

constexpr int kIncome = 1;
constexpr int kInterestPage = 1;
constexpr int kDividendPage = 2;

// A payer row as written: the payer from column 7, the amount ending on 75.
std::string payer_row(const std::string& payer, const std::string& amount) {
  // The amount takes the last places up to column 75. Payer and amount together must stay within
  // 69 characters, because the count of blanks is unsigned and would wrap round instead of going
  // negative.
  std::string line = std::string(7, ' ') + payer;
  return line + std::string(76 - amount.size() - line.size(), ' ') + amount;
}

// Starts as a joint return, so that rows entered for person 1 count. The helpers take a row number
// and work out its fields.
struct FillScheduleB : ::testing::Test {
  testing::Return ret;
  TemplateBuffer buffer;
  HighlightTable highlights;

  void SetUp() override { ret.joint_return(); }
  void interest(int person, int copy, int row, std::string_view payer, std::string_view amount) {
    // An interest row takes four fields starting at 1: row 1 has its payer in field 5 and its
    // amount in field 6.
    ret.set(kIncome, kInterestPage, person, copy, 1 + 4 * row, payer);
    ret.set(kIncome, kInterestPage, person, copy, 2 + 4 * row, amount);
  }
  void dividend(int person, int copy, int row, std::string_view payer, std::string_view amount) {
    // A dividend row takes five fields, so here row 1 starts at field 6.
    ret.set(kIncome, kDividendPage, person, copy, 1 + 5 * row, payer);
    ret.set(kIncome, kDividendPage, person, copy, 2 + 5 * row, amount);
  }
  void fill() {
    ret.compute();
    testing::blank_template(80, buffer);
    fill_schedule_b(*ret.store, ret.results, buffer, highlights);
  }
  bool highlighted(int line, int col, int width) const {
    for (int i = 0; i < highlights.count; ++i) {
      const HighlightArea& a = highlights.areas[static_cast<size_t>(i)];
      if (a.line == line && a.col == col && a.width == width) return true;
    }
    return false;
  }
};

TEST_F(FillScheduleB, AmountsNameAndHighlights) {
  interest(0, 0, 0, "FIRST BANK", "120.00");
  dividend(1, 0, 0, "BIG FUND", "80.00");
  fill();
  constexpr int kPlacements[8][2] = {{38, 75}, {42, 75}, {44, 75}, {71, 75}, {73, 58}, {74, 58}, {75, 75}, {77, 75}};
  AmountText text{};
  for (int i = 0; i < 8; ++i) {
    const std::string expected = amount_text(ret.results.schedule_b_lines[static_cast<size_t>(i)], text);
    EXPECT_EQ(ending_at(buffer, kPlacements[i][0], kPlacements[i][1], expected), expected) << i;
    EXPECT_TRUE(highlighted(kPlacements[i][0], kPlacements[i][1] - 12, 14)) << i;
  }
  EXPECT_EQ(ending_at(buffer, 38, 75, "120.00"), "120.00");
  EXPECT_EQ(ending_at(buffer, 71, 75, "80.00"), "80.00");
  EXPECT_EQ(trimmed(buffer, 2), "  J. PUBLIC & M. PUBLIC" + std::string(41, ' ') + "123-45-6789");
  EXPECT_EQ(trimmed(buffer, 22), payer_row("FIRST BANK", "120.00"));
  // The spouse's first dividend row comes after the taxpayer's eight rows.
  EXPECT_EQ(trimmed(buffer, 63), payer_row("BIG FUND", "80.00"));
  EXPECT_TRUE(highlighted(2, 1, 78));
  for (int line : {22, 37, 55, 70}) EXPECT_TRUE(highlighted(line, 1, 78)) << line;
  EXPECT_FALSE(highlighted(21, 1, 78));
  EXPECT_FALSE(highlighted(38, 1, 78));
}

TEST_F(FillScheduleB, StarredInterestIsNotListedAndTheNextPayerTakesItsLine) {
  interest(0, 0, 0, "*CITY BONDS", "50.00");
  interest(0, 0, 1, "**FORM 8815", "60.00");
  interest(0, 1, 0, "SECOND BANK", "10.00");
  interest(0, 1, 1, "", "7.00");  // an amount without payer
  interest(0, 2, 0, "SAVINGS BONDS", "80.00");
  fill();
  // The two starred rows give up their places, so the first payer of copy 1 moves to the top of
  // the list.
  EXPECT_EQ(trimmed(buffer, 22), payer_row("SECOND BANK", "10.00"));
  EXPECT_EQ(trimmed(buffer, 23), payer_row("", "7.00"));
  EXPECT_EQ(trimmed(buffer, 24), payer_row("SAVINGS BONDS", "80.00"));
  for (int line = 25; line <= 37; ++line) EXPECT_EQ(trimmed(buffer, line), "") << line;
  // Lines 2, 3 and 4.
  EXPECT_EQ(ending_at(buffer, 38, 75, "97.00"), "97.00");
  EXPECT_EQ(ending_at(buffer, 42, 75, "60.00"), "60.00");
  EXPECT_EQ(ending_at(buffer, 44, 75, "37.00"), "37.00");
}

TEST_F(FillScheduleB, SixteenRowsFillTheListExactlyAndEmptyRowsKeepTheirLine) {
  for (int person = 0; person < 2; ++person)
    for (int copy = 0; copy < 4; ++copy)
      for (int row = 0; row < 2; ++row) {
        if (person == 0 && copy == 1 && row == 0) continue;  // an empty row
        interest(person, copy, row, "BANK " + std::to_string(person * 8 + copy * 2 + row), "1.00");
      }
  fill();
  EXPECT_EQ(trimmed(buffer, 22), payer_row("BANK 0", "1.00"));
  EXPECT_EQ(trimmed(buffer, 24), "");
  EXPECT_EQ(text_at(buffer, 37, 7, 7), "BANK 15");
  EXPECT_EQ(trimmed(buffer, 38).substr(0, 10), std::string(10, ' '));
}

TEST_F(FillScheduleB, SpousePayersAreListedOnlyOnAJointReturn) {
  // The spouse's rows count on lines 2 and 6 only when filing jointly; the
  // lists hold what the lines add up.
  interest(0, 0, 0, "FIRST BANK", "120.00");
  interest(1, 0, 0, "SPOUSE BANK", "40.00");
  dividend(0, 0, 0, "BIG FUND", "80.00");
  dividend(1, 0, 1, "SPOUSE FUND", "25.00");
  const struct {
    int status_field;  // of the Status page
    bool spouse_listed;
  } cases[] = {{1, true}, {0, false}, {2, false}, {3, false}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("status box field " + std::to_string(c.status_field));
    // Writes the five boxes anew for each case, which clears the X of the case before.
    for (int f : {0, 1, 2, 3, 5}) ret.personal(1, f, f == c.status_field ? "X" : "");
    fill();
    const auto& b = ret.results.schedule_b_lines;
    // The spouse's amounts make the difference: 120 + 40 is 160 for interest and 80 + 25 is 105
    // for dividends.
    EXPECT_DOUBLE_EQ(b[0], c.spouse_listed ? 160 : 120);
    EXPECT_DOUBLE_EQ(b[3], c.spouse_listed ? 105 : 80);
    EXPECT_EQ(trimmed(buffer, 22), payer_row("FIRST BANK", "120.00"));
    EXPECT_EQ(trimmed(buffer, 55), payer_row("BIG FUND", "80.00"));
    for (int line = 23; line <= 37; ++line) {
      EXPECT_EQ(trimmed(buffer, line), line == 30 && c.spouse_listed ? payer_row("SPOUSE BANK", "40.00") : "")
          << line;
    }
    for (int line = 56; line <= 70; ++line) {
      EXPECT_EQ(trimmed(buffer, line), line == 64 && c.spouse_listed ? payer_row("SPOUSE FUND", "25.00") : "")
          << line;
    }
  }
}

TEST_F(FillScheduleB, ListsNeedTheirTotals) {
  // Dividends only: the interest list stays empty although a row is entered.
  interest(0, 0, 0, "*EXEMPT ONLY", "30.00");
  interest(0, 0, 1, "", "");
  dividend(0, 0, 0, "FUND", "5.00");
  fill();
  // The exact zero is the condition under test: the starred row's 30.00 must not reach the total
  // that opens the list.
  ASSERT_EQ(ret.results.schedule_b_lines[0], 0.0);
  EXPECT_EQ(trimmed(buffer, 22), "");
  EXPECT_EQ(text_at(buffer, 55, 7, 4), "FUND");

  // No interest and no dividends on Form 1040: no list at all.
  ret.set(kIncome, kDividendPage, 0, 0, 2, "");
  fill();
  EXPECT_EQ(trimmed(buffer, 55), "");
  EXPECT_EQ(text_at(buffer, 2, 2, 9), "J. PUBLIC");
}

}  // namespace
}  // namespace fiscora::forms
