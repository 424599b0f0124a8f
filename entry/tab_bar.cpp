/*
 * Draws a section's tab bar on the top screen row and finds the tab at a given column. The layout
 * comes from kTabTable and a margin for each group, and compile-time checks hold the table to the
 * label lengths. A normal drawing replaces the whole row and resets the TabBarState; a menu
 * drawing changes only the labels and letters it needs, so it relies on a normal one before it.
 */
#include "entry/tab_bar.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen/drawing.h"

namespace fiscora::entry {

namespace {

constexpr uint8_t kDoubleLine = 205;

static_assert(tab_bar_margin(0) == 23 && tab_bar_margin(1) == 13 && tab_bar_margin(2) == 9 &&
              tab_bar_margin(3) == 6 && tab_bar_margin(4) == 17 && tab_bar_margin(5) == 5);

// Each start must be 2 plus the lengths of the labels before it: after a first label of 8
// characters the second starts at 10. The hot letter must lie inside its label, or
// write_hot_letter would read past it.
constexpr bool starts_follow_labels() {
  for (const TabGroup& group : kTabTable) {
    int start = 2;
    for (int j = 0; j < group.count; ++j) {
      if (group.tabs[j].start != start) return false;
      if (group.tabs[j].hot >= label_length(group.tabs[j].label)) return false;
      start += label_length(group.tabs[j].label);
    }
  }
  return true;
}
static_assert(starts_follow_labels());

void set_colour(screen::Toolkit& tk, int colour) {
  tk.drawing.current_text_colour = static_cast<int16_t>(colour);
  tk.screen().set_text_color(colour);
}

// Window column of the label of tab j (the bar's window starts at screen column 2).
int label_column(int group, int j) { return tab_bar_margin(group) + kTabTable[group].tabs[j].start; }

void write_label(screen::Toolkit& tk, int group, int j) {
  screen::positioned_text(tk, 1, label_column(group, j), kTabTable[group].tabs[j].label);
}

void write_hot_letter(screen::Toolkit& tk, int group, int j) {
  const Tab& tab = kTabTable[group].tabs[j];
  screen::positioned_text(tk, 1, label_column(group, j) + tab.hot, std::string_view(tab.label + tab.hot, 1));
}

}  // namespace

int tab_at_column(int group, int col) {
  const int last = last_tab(group);
  if (last < 0) return -1;
  const int m = tab_bar_margin(group);
  const TabGroup& tabs = kTabTable[group];
  // Both ends count, so a column shared by two neighbours goes to the left one, which is tried
  // first.
  for (int j = 0; j < last; ++j)
    if (m + tabs.tabs[j].start <= col && col <= m + tabs.tabs[j + 1].start) return j;
  // No tab follows to mark the end of the last one, so it takes a fixed seven columns.
  if (m + tabs.tabs[last].start <= col && col <= m + tabs.tabs[last].start + 6) return last;
  return -1;
}

int tab_bar(screen::Toolkit& tk, TabBarState& state, int group, int16_t mode, int16_t highlighted) {
  auto& scr = tk.screen();
  set_colour(tk, 0);
  // The window spans columns 2 to 79, which is why 78 characters fill the row. It stays current on
  // return, so callers set their own window again.
  scr.set_window(1, 2, 1, 79);
  scr.set_background(7);
  const int last = last_tab(group);
  if (last < 0) return 0;

  if (mode != kTabBarMenu) {
    std::array<char, platform::kScreenCols> line{};
    line.fill(static_cast<char>(kDoubleLine));
    // The whole row is the double line first, so nothing of a wider bar
    // drawn before (another group's) stays beside this one.
    screen::positioned_text(tk, 1, 1, std::string_view(line.data(), 78));
    for (int j = 0; j <= last; ++j) write_label(tk, group, j);
    state.previous_highlight = 0;
    state.menu_drawn = false;
    return 0;
  }

  // With last = 4, a highlight of 9 becomes 4 and -1 becomes 0, which keeps the table index valid.
  const int h = highlighted < 0 ? 0 : (highlighted > last ? last : highlighted);
  set_colour(tk, 7);
  scr.set_background(0);
  write_label(tk, group, h);
  set_colour(tk, 15);
  write_hot_letter(tk, group, h);
  scr.set_background(7);
  if (state.menu_drawn) {
    set_colour(tk, 0);
    if (state.previous_highlight != h && state.previous_highlight >= 0 && state.previous_highlight <= last)
      write_label(tk, group, state.previous_highlight);
    state.previous_highlight = static_cast<int16_t>(h);
  }
  state.menu_drawn = true;
  set_colour(tk, 15);
  // Comes last because a label rewritten above in colour 0 also covers its bright letter. The
  // highlighted tab has its letter already, on its own background.
  for (int j = 0; j <= last; ++j)
    if (j != h) write_hot_letter(tk, group, j);
  return 0;
}

}  // namespace fiscora::entry
