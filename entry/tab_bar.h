// The page tab bar on the top screen row: one tab per group of pages and,
// last in every group, " Main ". Groups 0..4 are the input sections, group
// 5 the forms. The tables are read by field navigation, the section editor
// and the form viewer.
#pragma once

#include <array>
#include <cstdint>

#include "screen/toolkit.h"

namespace fiscora::entry {

inline constexpr int kTabGroups = 6;
inline constexpr int kFormsTabGroup = 5;
inline constexpr int kMaxTabs = 9;
// The tab page of the last tab, " Main ".
inline constexpr int16_t kMainTabPage = 99;

struct Tab {
  const char* label = "";  // with a blank at each end
  int16_t page = 0;        // page the tab opens; kMainTabPage for " Main "
  int16_t start = 0;       // offset of the label from the group's margin
  int16_t hot = 0;         // position of the hot letter in the label
};

struct TabGroup {
  int16_t count = 0;
  std::array<Tab, kMaxTabs> tabs{};
};

inline constexpr std::array<TabGroup, kTabGroups> kTabTable{{
    {4, {{{" Label ", 0, 2, 1}, {" Status ", 1, 9, 1}, {" Exemptions ", 2, 17, 1}, {" Main ", 99, 29, 1}}}},
    {6,
     {{{" Wages ", 0, 2, 1},
       {" Interest ", 1, 9, 1},
       {" Dividends ", 2, 19, 1},
       {" Other ", 3, 30, 1},
       {" Adjustments ", 4, 37, 1},
       {" Main ", 99, 50, 1}}}},
    {5,
     {{{" Transact-Short ", 0, 2, 1},
       {" Transact-Long ", 2, 18, 2},
       {" Other-Short ", 4, 33, 7},
       {" Other-Long ", 5, 46, 7},
       {" Main ", 99, 58, 1}}}},
    {7,
     {{{" Medical ", 0, 2, 2},
       {" Taxes ", 1, 11, 1},
       {" Interest ", 4, 18, 1},
       {" Gifts ", 6, 28, 1},
       {" Loss/Moving ", 8, 35, 1},
       {" Miscellaneous ", 9, 48, 3},
       {" Main ", 99, 63, 1}}}},
    {5,
     {{{" Computation ", 0, 2, 1},
       {" Credits ", 1, 15, 2},
       {" Other ", 2, 24, 1},
       {" Payments ", 3, 31, 1},
       {" Main ", 99, 41, 1}}}},
    {9,
     {{{" F1040 ", 0, 2, 1},
       {" SchedA ", 0, 9, 6},
       {" SchedB ", 0, 17, 6},
       {" SchedD ", 0, 25, 6},
       {" Worksheets ", 0, 33, 1},
       {" SchedSE ", 0, 45, 1},
       {" EIC ", 0, 54, 1},
       {" 6251 ", 0, 59, 1},
       {" Main ", 99, 65, 1}}}},
}};

// Length of a label (the tables hold short literals).
constexpr int label_length(const char* label) {
  int n = 0;
  while (label[n] != '\0') ++n;
  return n;
}

// The group's margin: the labels are centred on the 78 columns of the bar.
constexpr int tab_bar_margin(int group) {
  if (group < 0 || group >= kTabGroups) return 0;
  int total = 0;
  for (int j = 0; j < kTabTable[group].count; ++j) total += label_length(kTabTable[group].tabs[j].label);
  return (78 - total) / 2 + 1;
}

// The index of the last tab (" Main ") of a group; -1 for no such group.
constexpr int last_tab(int group) {
  if (group < 0 || group >= kTabGroups) return -1;
  for (int j = 0; j < kTabTable[group].count; ++j)
    if (kTabTable[group].tabs[j].page == kMainTabPage) return j;
  return kTabTable[group].count - 1;
}

// Screen column of the hot letter of tab j.
constexpr int hot_letter_column(int group, int j) {
  const Tab& tab = kTabTable[group].tabs[j];
  return tab_bar_margin(group) + tab.start + tab.hot + 1;
}

// The tab under a left click at screen column `col` of row 1, or -1. A tab
// takes the column just left of its label as well; a click left of the
// first tab's column or right of " Main " hits nothing.
int tab_at_column(int group, int col);

// Drawing state kept between calls: the tab highlighted by the last
// menu-mode drawing and whether menu mode has drawn since the last normal
// drawing.
struct TabBarState {
  int16_t previous_highlight = 0;
  bool menu_drawn = false;
};

inline constexpr int16_t kTabBarNormal = 0;
inline constexpr int16_t kTabBarMenu = 1;

// Draws the bar of `group` in normal mode or, with mode kTabBarMenu, in
// menu mode with tab `highlighted` standing out. Leaves the text window on
// row 1 (the caller sets its own again), the background 7 and the current
// text colour 0 (normal) or 15 (menu mode). Returns 0.
int tab_bar(screen::Toolkit& tk, TabBarState& state, int group, int16_t mode, int16_t highlighted);

}  // namespace fiscora::entry
