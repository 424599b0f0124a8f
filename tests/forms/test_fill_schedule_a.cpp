// Schedule A: amounts, name line, payees, and the sheets that
// grow the template behind the form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/fill_schedule_a.h"
#include "forms/form_printing.h"
#include "forms/placements.h"
#include "tax/amount.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::ending_at;
using testing::text_at;
using testing::trimmed;

// Fills Schedule A on a blank template and checks the column of each amount, the name line, the
// payees and the list sheets appended behind the form. A test enters data, computes, may then
// overwrite single results, and calls fill last; the overwriting lets layout be tested apart from
// the tax rules. A sheet depends on its entry in schedule_a_lines: 6 for A-1, 19 for A-2, 20 for
// A-3 and 25 for A-4. Its title takes the place of the end mark, and rows, a rule and a new end
// mark follow.
constexpr int kDeductions = 3;
constexpr int kFormLines = 100;  // the blank template: lines 0..99 and the end mark at 100

// Fixture with a single taxpayer. Its fill does not compute, so results overwritten by a test
// survive into the form; calling compute again in between would replace them. The template is made
// blank on each fill, which keeps text of an earlier fill out of the next check.
struct FillScheduleA : ::testing::Test {
  testing::Return ret;
  TemplateBuffer buffer;
  HighlightTable highlights;

  void SetUp() override { ret.single_taxpayer(); }
  void fill(int lines = kFormLines) {
    testing::blank_template(lines, buffer);
    fill_schedule_a(*ret.store, ret.results, buffer, highlights);
  }
  // Counts exact matches instead of answering yes or no, because a sheet row is expected to be
  // listed twice.
  int areas(int line, int col, int width) const {
    int n = 0;
    for (int i = 0; i < highlights.count; ++i) {
      const HighlightArea& a = highlights.areas[static_cast<size_t>(i)];
      if (a.line == line && a.col == col && a.width == width) ++n;
    }
    return n;
  }
};

TEST_F(FillScheduleA, EveryAmountEndsOnItsColumn) {
  constexpr int L = 37, I = 58, R = 75;
  constexpr int kPlacements[27][2] = {{9, I},  {11, L}, {12, I}, {14, R}, {17, I}, {18, I}, {22, I},
                                      {23, R}, {27, I}, {35, I}, {37, I}, {39, I}, {40, R}, {46, I},
                                      {48, I}, {49, I}, {50, R}, {54, R}, {58, R}, {66, I}, {71, I},
                                      {72, I}, {74, L}, {75, I}, {77, R}, {82, R}, {90, R}};
  ret.compute();
  // Gives 10.01, 20.01 and so on up to 270.01, so two amounts printed in each other's place would
  // be noticed.
  for (int i = 0; i < 27; ++i) ret.results.schedule_a_lines[static_cast<size_t>(i)] = 10.0 * (i + 1) + 0.01;
  ret.results.schedule_a_lines[22] = -12.0;
  fill();
  AmountText text{};
  for (int i = 0; i < 27; ++i) {
    const double value = ret.results.schedule_a_lines[static_cast<size_t>(i)];
    const std::string expected = amount_text(value, text);
    // A negative amount is printed in parentheses, and the closing one stands one column past the
    // edge.
    const int edge = kPlacements[i][1] + (value < 0 ? 1 : 0);
    EXPECT_EQ(ending_at(buffer, kPlacements[i][0], edge, expected), expected) << i;
    // The area starts 12 columns left of the edge and is 14 wide: for edge 75 it covers 63 to 76,
    // which includes a closing parenthesis.
    EXPECT_EQ(areas(kPlacements[i][0], kPlacements[i][1] - 12, 14), 1) << i;
  }
  for (int line : {5, 21, 65, 70, 81}) EXPECT_EQ(areas(line, 1, 78), 1) << line;
  for (int line = 32; line <= 35; ++line) EXPECT_EQ(areas(line, 7, 34), 1) << line;
}

TEST_F(FillScheduleA, NameLineSingleJointAndWithoutFirstName) {
  ret.compute();
  fill();
  EXPECT_EQ(trimmed(buffer, 5), "  J. PUBLIC" + std::string(53, ' ') + "123-45-6789");
  ret.joint_return();
  ret.compute();
  fill();
  EXPECT_EQ(text_at(buffer, 5, 2, 21), "J. PUBLIC & M. PUBLIC");
  // There is no compute before the next fill, so the name line has to follow the stored entry
  // directly. Without the first name the whole name stays blank.
  ret.personal(0, 0, "");
  fill();
  EXPECT_EQ(text_at(buffer, 5, 0, 20), std::string(20, ' '));
}

TEST_F(FillScheduleA, PayeesOnlyWithLine9bInterest) {
  ret.set(kDeductions, 5, 0, 0, 0, "FIRST BANK");
  ret.set(kDeductions, 5, 0, 3, 0, "LAST LENDER");
  ret.compute();
  fill();
  EXPECT_EQ(trimmed(buffer, 32), "");
  // One amount brings out both payees, though LAST LENDER has none of its own.
  ret.set(kDeductions, 5, 0, 0, 1, "1,200.00");
  ret.compute();
  fill();
  EXPECT_EQ(trimmed(buffer, 32), "       FIRST BANK");
  EXPECT_EQ(trimmed(buffer, 33), "");
  EXPECT_EQ(text_at(buffer, 35, 0, 20), "       LAST LENDER  ");
}

TEST_F(FillScheduleA, OneSheetWithOneRowGrowsTheTemplateByThreeLines) {
  ret.set(kDeductions, 9, 0, 0, 0, "UNION DUES");
  ret.set(kDeductions, 9, 0, 0, 1, "500.00");
  ret.set(kDeductions, 9, 0, 0, 16, "500.00");  // the page total data entry keeps
  ret.compute();
  // The sheet hangs on this entry, so the test stops here if it is not 500.
  ASSERT_EQ(ret.results.schedule_a_lines[19], 500.0);
  fill();
  // The blank template has 101 lines with its end mark. The title replaces that mark at 100, then
  // come the row, the rule and the new mark at 103, which makes 104.
  EXPECT_EQ(buffer.line_count, kFormLines + 4);
  EXPECT_TRUE(buffer.is_page_mark(100));
  EXPECT_FALSE(buffer.is_end_mark(100));
  EXPECT_EQ(trimmed(buffer, 100), "^ SHEET A-2: LIST OF UNREIMBURSED EMPLOYEE EXPENSES:");
  // The row's own amount ends on column 39. "Total" starts at column 57 and the sheet total ends
  // on 75, on the same line because this is also the last row.
  const std::string row = "       UNION DUES" + std::string(17, ' ') + "500.00";
  EXPECT_EQ(trimmed(buffer, 101), row + std::string(17, ' ') + "Total" + std::string(8, ' ') + "500.00");
  EXPECT_EQ(buffer.line(101).size(), 78u);
  EXPECT_EQ(std::string(buffer.line(102)), " " + std::string(77, '='));
  EXPECT_EQ(trimmed(buffer, 103), "^^");
  EXPECT_TRUE(buffer.is_end_mark(103));
  // Listed once per field written.
  EXPECT_EQ(areas(101, 1, 78), 2);
}

TEST_F(FillScheduleA, SheetsNeedTheirAmountNotTheirRows) {
  // Items on the A-1 list but line 7 is 0; line 25 is not 0 but has no items.
  ret.set(kDeductions, 3, 0, 0, 0, "STATE TAX");
  ret.compute();
  // Set after compute, which would otherwise overwrite it. With this entry at 0 the STATE TAX item
  // alone must not open sheet A-1.
  ret.results.schedule_a_lines[6] = 0.0;
  ret.results.schedule_a_lines[25] = 75.0;
  fill();
  EXPECT_EQ(buffer.line_count, kFormLines + 3);
  // With no rows to carry it, the total moves up to the title line, in the same columns it has on
  // a row.
  EXPECT_EQ(trimmed(buffer, 100), "^ SHEET A-4: LIST OF OTHER MISCELLANEOUS DEDUCTIONS:" + std::string(5, ' ') +
                                      "Total" + std::string(9, ' ') + "75.00");
  EXPECT_TRUE(buffer.is_end_mark(102));
}

TEST_F(FillScheduleA, RowsInOrderOfCopiesAndRowsAndEachSheetOnItsOwnPage) {
  // A row takes two fields, the description at 2 x row and the amount at 2 x row + 1, so field 15
  // is the amount of row 7. It is entered before copy 0 to show that the order of entry does not
  // count.
  ret.set(kDeductions, 3, 0, 2, 15, "9.00");  // copy 2, row 7: amount only
  ret.set(kDeductions, 3, 0, 0, 2, "CITY TAX");  // copy 0, row 1: description only
  ret.set(kDeductions, 11, 0, 1, 6, "*GAMBLING");  // A-4, copy 1, row 3
  ret.compute();
  ret.results.schedule_a_lines[6] = 9.0;
  ret.results.schedule_a_lines[25] = 40.0;
  fill();
  EXPECT_EQ(trimmed(buffer, 101), "       CITY TAX");
  EXPECT_EQ(text_at(buffer, 102, 36, 4), "9.00");
  EXPECT_EQ(text_at(buffer, 102, 57, 5), "Total");
  EXPECT_TRUE(buffer.is_page_mark(104));  // A-1's end mark became A-4's title
  EXPECT_EQ(trimmed(buffer, 105).substr(0, 16), "       *GAMBLING");
  EXPECT_TRUE(buffer.is_end_mark(107));
  EXPECT_EQ(buffer.line_count, 108);

  std::string out;
  append_form_printout(buffer, 0, out);
  size_t pages = 0;
  // The comparison adds 1 for each form feed, so this counts the pages printed.
  for (char c : out) pages += c == '\f';
  EXPECT_EQ(pages, 3u);  // the form, sheet A-1, sheet A-4
}

TEST_F(FillScheduleA, SheetA4ListsAllEightRowsSoTheyAddUpToLine25) {
  // Two copies of the Other Miscellaneous page, all eight rows filled; the
  // page totals as data entry keeps them.
  constexpr int kPage = 11;
  double entered = 0.0;
  for (int copy = 0; copy < 2; ++copy) {
    double page_total = 0.0;
    for (int row = 0; row < 8; ++row) {
      const int amount = 100 * (copy * 8 + row + 1);
      ret.set(kDeductions, kPage, 0, copy, 2 * row, "ITEM " + std::to_string(copy * 8 + row + 1));
      ret.set(kDeductions, kPage, 0, copy, 2 * row + 1, std::to_string(amount) + ".00");
      page_total += amount;
    }
    AmountText text{};
    ret.set(kDeductions, kPage, 0, copy, 16, amount_text(page_total, text));
    entered += page_total;
  }
  ret.compute();
  ASSERT_DOUBLE_EQ(ret.results.schedule_a_lines[25], entered);
  fill();
  // Title, sixteen rows, the rule and the end mark.
  ASSERT_EQ(buffer.line_count, kFormLines + 19);
  double listed = 0.0;
  for (int k = 0; k < 16; ++k) {
    const int line = kFormLines + 1 + k;
    EXPECT_EQ(text_at(buffer, line, 7, 8), "ITEM " + std::to_string(k + 1) + std::string(k + 1 < 10 ? 2 : 1, ' '))
        << line;
    const std::string amount = text_at(buffer, line, 28, 12);
    listed += tax::parse_amount(amount.c_str(), amount.size());
    EXPECT_EQ(areas(line, 1, 78), 2) << line;
  }
  EXPECT_DOUBLE_EQ(listed, entered);
  AmountText text{};
  const std::string total = amount_text(entered, text);
  EXPECT_EQ(ending_at(buffer, kFormLines + 16, 75, total), total);
}

TEST_F(FillScheduleA, EverySheetTitleLineIsAFullTemplateLine) {
  // Every combination of the four sheets: each title line, also those made
  // from the end mark of the sheet before, is 79 columns, like a line read
  // from the template.
  constexpr int kEntries[4] = {6, 19, 20, 25};
  constexpr const char* kTitles[4] = {
      "SHEET A-1: LIST OF OTHER TAXES YOU PAID:", "SHEET A-2: LIST OF UNREIMBURSED EMPLOYEE EXPENSES:",
      "SHEET A-3: LIST OF OTHER EXPENSES:", "SHEET A-4: LIST OF OTHER MISCELLANEOUS DEDUCTIONS:"};
  // The number is a bit mask, with bit i standing for sheet A-(i + 1): 5 asks for A-1 and A-3.
  // Starting at 1 leaves out the case without sheets.
  for (int sheets = 1; sheets < 16; ++sheets) {
    SCOPED_TRACE("sheets " + std::to_string(sheets));
    ret.compute();
    for (int i = 0; i < 4; ++i) ret.results.schedule_a_lines[static_cast<size_t>(kEntries[i])] = (sheets >> i) & 1;
    fill();
    std::vector<std::string> expected, found;
    for (int i = 0; i < 4; ++i) {
      if ((sheets >> i) & 1) expected.push_back("^ " + std::string(kTitles[i]));
    }
    for (int line = kFormLines; line < buffer.line_count - 1; ++line) {
      if (!buffer.is_page_mark(line)) continue;
      // Stops at column 56 because "Total" begins at 57 on these sheets without rows.
      found.push_back(text_at(buffer, line, 0, 57));
      found.back().erase(found.back().find_last_not_of(' ') + 1);
      EXPECT_EQ(buffer.line(line).size(), 79u) << line;
      EXPECT_EQ(text_at(buffer, line, 76, 3), "   ") << line;  // nothing left of an earlier line
    }
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(buffer.is_end_mark(buffer.line_count - 1));
  }
}

// Three sheets of 32 rows and a bare A-4 need 34 + 34 + 34 + 2 lines. Behind a form of 250 lines,
// with the end mark, that would make 355. How many rows get through is left open; the slot limit,
// a closing end mark and the line width must hold.
TEST_F(FillScheduleA, SheetsStopAppendingBeforeTheLastSlot) {
  for (int copy = 0; copy < 4; ++copy) {
    for (int row = 0; row < 8; ++row) {
      for (int page : {3, 9, 10}) ret.set(kDeductions, page, 0, copy, 2 * row, "ITEM");
    }
  }
  ret.compute();
  for (int entry : {6, 19, 20, 25}) ret.results.schedule_a_lines[static_cast<size_t>(entry)] = 1.0;
  fill(250);
  EXPECT_LE(buffer.line_count, kTemplateSlots);
  EXPECT_TRUE(buffer.is_end_mark(buffer.line_count - 1));
  for (int line = 0; line < buffer.line_count; ++line) EXPECT_LE(buffer.line(line).size(), 79u);
}

}  // namespace
}  // namespace fiscora::forms
