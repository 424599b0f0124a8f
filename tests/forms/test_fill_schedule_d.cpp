// Schedule D: amounts with the gain-or-loss columns, the worksheets, the
// continuation totals, and the transaction rows on the form and behind it.

#include <gtest/gtest.h>

#include <string>

#include "forms/fill_schedule_d.h"
#include "forms/placements.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::ending_at;
using testing::text_at;
using testing::trimmed;

constexpr int kCapitalGains = 2;
// Zero-based columns on which the last digit of an amount stands. They are 18 apart, so an amount
// in G that moves to F leaves columns 58 to 75 blank.
constexpr int D = 21, E = 39, F = 57, G = 75;

struct FillScheduleD : ::testing::Test {
  testing::Return ret;
  TemplateBuffer buffer;
  HighlightTable highlights;

  void SetUp() override { ret.single_taxpayer(); }
  // Enters one transaction as typed text. Pages 0 and 1 feed the two short-term lists, pages 2 and
  // 3 the two long-term ones; copy is the place in the list. The text is stored only, so a test
  // must call compute() before fill() to see its effect.
  void transaction(int page, int copy, std::string_view description, std::string_view sales,
                   std::string_view cost) {
    ret.set(kCapitalGains, page, 0, copy, 0, description);
    ret.set(kCapitalGains, page, 0, copy, 3, sales);
    ret.set(kCapitalGains, page, 0, copy, 6, cost);
  }
  // Starts from a blank template each time but does not compute, so a test can overwrite
  // ret.results after compute() and have just those values placed.
  void fill() {
    testing::blank_template(305, buffer);
    fill_schedule_d(*ret.store, ret.results, buffer, highlights);
  }
  // Matches the exact starting column and returns 0 when no area begins there, which lets tests
  // also check that an area is absent.
  int area_width(int line, int col) const {
    for (int i = 0; i < highlights.count; ++i) {
      const HighlightArea& a = highlights.areas[static_cast<size_t>(i)];
      if (a.line == line && a.col == col) return a.width;
    }
    return 0;
  }
};

TEST_F(FillScheduleD, EntriesOnTheirLinesAndColumns) {
  // Indexed like schedule_d_lines: the form line and the edge column of entries 0 to 35.
  constexpr int kPlacements[36][2] = {
      {30, D}, {30, F}, {30, G}, {33, D}, {36, D}, {36, E}, {36, F}, {36, G}, {39, G},  {41, G},  {43, G}, {46, G},
      {48, F}, {50, F}, {50, G}, {52, G}, {74, D}, {74, F}, {74, G}, {77, D}, {80, D},  {80, E},  {80, F}, {80, G},
      {83, G}, {85, G}, {87, G}, {90, G}, {91, G}, {92, G}, {94, F}, {96, F}, {96, G}, {98, G}, {104, G}, {111, G}};
  ret.compute();
  auto& d = ret.results.schedule_d_lines;
  // A different amount per entry, 100.00 up to 3,600.00, so an entry put in another's place is
  // noticed.
  for (int i = 0; i < 36; ++i) d[static_cast<size_t>(i)] = 100.0 * (i + 1);
  d[10] = -3000.0;  // a loss of a gain-or-loss entry: its magnitude in column (f)
  d[27] = -1.5;
  d[12] = -7.0;     // any other loss: in parentheses, one column further right
  fill();
  AmountText text{};
  for (int i = 0; i < 36; ++i) {
    // Entry 35, the allowed loss of line 20, is held positive and shown as a (loss).
    const double value = i == 35 ? -d[35] : d[static_cast<size_t>(i)];
    const bool loss_column = (i == 10 || i == 27) && value < 0;
    const int edge = loss_column ? F : kPlacements[i][1];
    const std::string expected = amount_text(loss_column ? -value : value, text);
    // The closing parenthesis goes one column past the edge, which keeps the digits aligned:
    // (7.00) for entry 12 ends on column 58, its last digit on 57.
    EXPECT_EQ(ending_at(buffer, kPlacements[i][0], edge + (value < 0 && !loss_column ? 1 : 0), expected), expected)
        << i;
    const int narrow = i == 35 ? 13 : 12;  // the narrow area of line 20 takes in its parenthesis
    EXPECT_EQ(area_width(kPlacements[i][0], edge - 11), i == 13 || i == 31 || i == 35 ? narrow : 14) << i;
  }
  EXPECT_EQ(ending_at(buffer, 43, 57, "3,000.00"), "3,000.00");
  EXPECT_EQ(text_at(buffer, 43, 58, 18), std::string(18, ' '));
  EXPECT_EQ(ending_at(buffer, 48, 58, "(7.00)"), "(7.00)");
}

TEST_F(FillScheduleD, Line20ShowsTheAllowedLossInParenthesesLikeForm1040Line13) {
  // Net short-term loss of 4,500 (more than 3,000), net gain, and a loss
  // within the limit on a separate return.
  const struct {
    int status;
    const char* sales;
    const char* cost;
    const char* line19;
    const char* line20;
  } cases[] = {
      {1, "1,000.00", "5,500.00", "(4,500.00)", "(3,000.00)"},
      {1, "1,000.00", "1,800.00", "(800.00)", "(800.00)"},
      {3, "1,000.00", "5,500.00", "(4,500.00)", "(1,500.00)"},
      {1, "5,500.00", "1,000.00", "4,500.00", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sales) + " - " + c.cost + ", status " + std::to_string(c.status));
    // The return is kept from case to case, so the box of the other status has to be cleared as
    // well as the right one marked.
    ret.personal(1, 0, c.status == 1 ? "X" : "");
    ret.personal(1, 2, c.status == 3 ? "X" : "");
    transaction(0, 0, "100 SH. XYZ", c.sales, c.cost);
    ret.compute();
    fill();
    const std::string line19 = c.line19, line20 = c.line20;
    const int shift19 = line19[0] == '(' ? 1 : 0, shift20 = line20[0] == '(' ? 1 : 0;
    EXPECT_EQ(ending_at(buffer, 104, G + shift19, line19), line19);
    EXPECT_EQ(ending_at(buffer, 111, G + shift20, line20), line20);
    // The trimmed length is the last used column plus one: 76 for a plain amount ending on column
    // 75, 77 with a parenthesis. Anything printed further right would fail here.
    EXPECT_EQ(trimmed(buffer, 111).size(), static_cast<size_t>(G + 1 + shift20));
    AmountText text{};
    EXPECT_EQ(std::string(amount_text(ret.results.income_lines[tax::income_line::capital_gain], text)),
              line20 == "0.00" ? line19 : line20);  // Form 1040 line 13
    EXPECT_EQ(area_width(111, G - 11), 12 + shift20);
  }
}

TEST_F(FillScheduleD, WorksheetsOnlyWhenInUse) {
  struct Case {
    int entry;  // set to 1
    bool rate_worksheet;
    bool carryover_worksheet;
  };
  // Entries 36, 45 and 56 are nonzero in every case, yet the first case expects neither worksheet:
  // those amounts alone do not bring one out.
  const Case cases[] = {{0, false, false}, {44, true, false}, {53, false, true}, {60, false, true}};
  for (const Case& c : cases) {
    ret.compute();
    ret.results.schedule_d_lines = {};
    ret.results.schedule_d_lines[36] = 36.0;
    ret.results.schedule_d_lines[45] = 45.0;
    ret.results.schedule_d_lines[56] = 56.0;
    ret.results.schedule_d_lines[static_cast<size_t>(c.entry)] += 1.0;
    fill();
    EXPECT_EQ(ending_at(buffer, 126, G, "36.00"), c.rate_worksheet ? "36.00" : "     ") << c.entry;
    // The third case follows one that used this worksheet, so a highlight area left over from the
    // earlier fill would fail.
    EXPECT_EQ(area_width(126, G - 11), c.rate_worksheet ? 14 : 0) << c.entry;
    EXPECT_EQ(ending_at(buffer, 145, G, "45.00"), c.carryover_worksheet ? "45.00" : "     ") << c.entry;
    EXPECT_EQ(ending_at(buffer, 163, E, "56.00"), c.carryover_worksheet ? "56.00" : "     ") << c.entry;
    EXPECT_EQ(area_width(163, E - 11), c.carryover_worksheet ? 14 : 0) << c.entry;
  }
}

TEST_F(FillScheduleD, FourteenShortTermTransactionsGoOnToTheContinuationArea) {
  for (int copy = 0; copy < 14; ++copy)
    transaction(0, copy, "LOT " + std::to_string(copy), std::to_string(1000 + copy) + ".00", "1,000.00");
  ret.compute();
  fill();
  EXPECT_EQ(text_at(buffer, 15, 7, 5), "LOT 0");
  EXPECT_EQ(ending_at(buffer, 16, D, "1000.00"), "1000.00");  // as entered
  EXPECT_EQ(ending_at(buffer, 16, E, "1,000.00"), "1,000.00");
  EXPECT_EQ(ending_at(buffer, 16, G, "0.00"), "0.00");
  EXPECT_EQ(text_at(buffer, 27, 7, 5), "LOT 6");
  EXPECT_EQ(trimmed(buffer, 29), "");
  EXPECT_EQ(text_at(buffer, 185, 7, 5), "LOT 7");
  EXPECT_EQ(text_at(buffer, 197, 7, 6), "LOT 13");
  EXPECT_EQ(ending_at(buffer, 198, G, "13.00"), "13.00");
  // The totals of the eighth to fourteenth rows on the form and under the
  // continuation area: sales 7,070.00, gains 70.00.
  for (int line : {30, 200}) {
    EXPECT_EQ(ending_at(buffer, line, D, "7,070.00"), "7,070.00") << line;
    EXPECT_EQ(ending_at(buffer, line, G, "70.00"), "70.00") << line;
    EXPECT_EQ(area_width(line, D - 11), 14) << line;
  }
}

TEST_F(FillScheduleD, GainOrLossOfARow) {
  transaction(0, 0, "STOCK", "3,000.00", "3,600.00");
  // The same prices as STOCK, but the leading asterisk makes the loss of 600.00 count as 0.00,
  // shown in G.
  transaction(0, 2, "*HOUSE", "3,000.00", "3,600.00");  // copy 1 is skipped, the rows close up
  transaction(0, 3, "EMPTY PRICES", "", "");
  ret.set(kCapitalGains, 0, 0, 0, 1, "100 SH");
  ret.set(kCapitalGains, 0, 0, 0, 5, "01/02/90");
  ret.set(kCapitalGains, 0, 0, 0, 2, "03/04/92");
  ret.compute();
  fill();
  // The quantity comes before the description, and field 5 is printed ahead of field 2.
  EXPECT_EQ(trimmed(buffer, 15), "       100 SH STOCK" + std::string(25, ' ') + "01/02/90" + std::string(10, ' ') +
                                     "03/04/92");
  EXPECT_EQ(ending_at(buffer, 16, F, "600.00"), "600.00");
  EXPECT_EQ(text_at(buffer, 16, 58, 18), std::string(18, ' '));
  EXPECT_EQ(text_at(buffer, 17, 7, 6), "*HOUSE");
  EXPECT_EQ(ending_at(buffer, 18, G, "0.00"), "0.00");
  EXPECT_EQ(trimmed(buffer, 18).size(), 76u);
  EXPECT_EQ(ending_at(buffer, 20, D, "0.00"), "0.00");
  EXPECT_EQ(ending_at(buffer, 20, E, "0.00"), "0.00");
  EXPECT_EQ(ending_at(buffer, 20, G, "0.00"), "0.00");
}

TEST_F(FillScheduleD, SecondListsStartInTheirOwnAreaAndTotalsAreNotShifted) {
  // The only entry of its list is copy 5, yet it is expected on the first row of the area.
  transaction(1, 5, "SHORT TWO", "10.00", "25.00");
  transaction(3, 0, "LONG TWO", "50.00", "20.00");
  transaction(2, 0, "LONG ONE", "5.00", "1.00");
  ret.compute();
  fill();
  EXPECT_EQ(text_at(buffer, 234, 7, 9), "SHORT TWO");
  EXPECT_EQ(ending_at(buffer, 235, F, "15.00"), "15.00");
  EXPECT_EQ(text_at(buffer, 272, 7, 8), "LONG TWO");
  EXPECT_EQ(text_at(buffer, 59, 7, 8), "LONG ONE");
  // Set after compute() and filled without computing again, so the negative total stays. Its
  // closing parenthesis stands on column 57 itself, unlike the shifted losses on the form.
  ret.results.schedule_d_lines[6] = -15.0;
  fill();
  EXPECT_EQ(ending_at(buffer, 263, F, "(15.00)"), "(15.00)");
  for (int line : {5, 15, 28, 35, 59, 72, 79, 185, 198, 207, 220, 234, 261, 272, 299})
    EXPECT_EQ(area_width(line, 1), 78) << line;
}

}  // namespace
}  // namespace fiscora::forms
