// The help window: a framed box over the screen that lists the keys and
// mouse actions of the screen it was opened from. Escape, F2 or the right
// button closes it, and the screen under it is as it was: its cells, text
// window, colours, text position and cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/toolkit.h"

namespace fiscora::screen {

// The box: 70 columns inside the frame, from screen column 6, and at most
// this many lines (longer lists are cut).
inline constexpr int kHelpWidth = 70;
inline constexpr int kHelpMostLines = 19;
inline constexpr std::string_view kHelpCloseLine = " <Esc> or <F2> closes this window ";

// Where the box stands for `line_count` lines: rows top..bottom of the
// frame, columns left..right (screen cells).
struct HelpBox {
  int top;
  int bottom;
  int left;
  int right;
};
HelpBox help_box(int line_count);

// Shows the window with `title` on its top frame line and `lines` inside
// (each cut to the box), waits until it is closed and puts the screen back.
void show_help_window(Toolkit& tk, std::string_view title, const std::vector<std::string>& lines);

}  // namespace fiscora::screen
