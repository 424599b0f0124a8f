#include <gtest/gtest.h>

#include <string>

#include "entry/tab_bar.h"
#include "platform/memory_console.h"

namespace fiscora::entry {
namespace {

struct TabBarTest : ::testing::Test {
  platform::MemoryConsole con;
  screen::Toolkit tk{con};
  TabBarState state;
  std::string row1(int from, int to) const { return con.text_at(1, from, to - from + 1); }
  const platform::Cell& cell(int col) const { return con.screen().at(1, col); }
};

TEST_F(TabBarTest, MarginsAndTheColumnsOfLabelsAndHotLetters) {
  const int margins[kTabGroups] = {23, 13, 9, 6, 17, 5};  // forms: (78 - 69) / 2 + 1
  for (int g = 0; g < kTabGroups; ++g) EXPECT_EQ(tab_bar_margin(g), margins[g]) << g;
  // Deductions: " Medical " on columns 9..17 with its hot letter e in 11, " Main " on 70..75.
  tab_bar(tk, state, 3, kTabBarNormal, 0);
  EXPECT_EQ(row1(9, 17), " Medical ");
  EXPECT_EQ(hot_letter_column(3, 0), 11);
  EXPECT_EQ(cell(11).ch, 'e');
  EXPECT_EQ(row1(70, 75), " Main ");
  // Income covers columns 16 to 69.
  tab_bar(tk, state, 1, kTabBarNormal, 0);
  EXPECT_EQ(row1(16, 22), " Wages ");
  EXPECT_EQ(row1(64, 69), " Main ");
  for (int g = 0; g < kTabGroups; ++g) EXPECT_EQ(kTabTable[g].tabs[last_tab(g)].page, kMainTabPage);
}

TEST_F(TabBarTest, NormalDrawingIsBlackOnGreyAfterARunOfDoubleLines) {
  tab_bar(tk, state, 3, kTabBarMenu, 2);
  tab_bar(tk, state, 3, kTabBarNormal, 0);
  for (int c = 2; c <= 7; ++c) EXPECT_EQ(cell(c).ch, 205) << c;
  for (int c = 9; c <= 75; ++c) {
    EXPECT_EQ(cell(c).fg, 0) << c;
    EXPECT_EQ(cell(c).bg, 7) << c;
  }
  EXPECT_EQ(cell(76).ch, 205);  // the rest of the row is the double line
  EXPECT_EQ(con.screen().window().top, 1);
  EXPECT_EQ(con.screen().window().bottom, 1);
  EXPECT_EQ(tk.drawing.current_text_colour, 0);
}

TEST_F(TabBarTest, ANarrowerBarLeavesNothingOfAWiderOneDrawnBefore) {
  tab_bar(tk, state, 3, kTabBarNormal, 0);  // Deductions: the widest bar
  tab_bar(tk, state, 0, kTabBarNormal, 0);  // Personal Information: narrower
  const int first = tab_bar_margin(0) + kTabTable[0].tabs[0].start + 1;
  const int last = last_tab(0);
  const int end = tab_bar_margin(0) + kTabTable[0].tabs[last].start + 6;
  for (int c = 2; c <= 79; ++c) {
    if (c < first || c > end) {
      EXPECT_EQ(cell(c).ch, 205) << c;
    }
  }
}

TEST_F(TabBarTest, MenuModeHighlightsOneTabAndLightsTheHotLetters) {
  tab_bar(tk, state, 2, kTabBarNormal, 0);
  tab_bar(tk, state, 2, kTabBarMenu, 0);
  // Capital Gains: T, r, S, L and M are the hot letters.
  const char hot[] = {'T', 'r', 'S', 'L', 'M'};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(cell(hot_letter_column(2, j)).ch, hot[j]) << j;
  // Moved right twice: tab 2 highlighted, tabs 0 and 1 back to normal with bright hot letters.
  tab_bar(tk, state, 2, kTabBarMenu, 1);
  tab_bar(tk, state, 2, kTabBarMenu, 2);
  const int m = tab_bar_margin(2);
  for (int j = 0; j <= 2; ++j) {
    const Tab& tab = kTabTable[2].tabs[j];
    const int from = m + tab.start + 1;
    const int length = label_length(tab.label);
    for (int c = from; c < from + length; ++c) {
      const bool hot_letter = c == hot_letter_column(2, j);
      const int fg = j == 2 ? (hot_letter ? 15 : 7) : (hot_letter ? 15 : 0);
      const int bg = j == 2 ? 0 : 7;
      EXPECT_EQ(cell(c).fg, fg) << j << " col " << c;
      EXPECT_EQ(cell(c).bg, bg) << j << " col " << c;
    }
  }
  EXPECT_EQ(tk.drawing.current_text_colour, 15);
}

TEST_F(TabBarTest, ClickColumns) {
  // Deductions, margin 6: " Medical " from 9, the column left of it (8) too; " Main " 70..75.
  struct Case {
    int col;
    int tab;
  } cases[] = {{7, -1}, {8, 0}, {9, 0}, {17, 0}, {18, 1}, {69, 5}, {70, 6}, {75, 6}, {76, -1}, {1, -1}};
  for (const Case& c : cases) EXPECT_EQ(tab_at_column(3, c.col), c.tab) << c.col;
  EXPECT_EQ(tab_at_column(9, 30), -1);
}

}  // namespace
}  // namespace fiscora::entry
