/*
 * Maps a cell's PC colours to a style: cell_style sends monochrome to mono_style and otherwise
 * converts colours, then derives the pair from the converted numbers.
 */
#include "platform/terminal/cell_style.h"

namespace fiscora::platform::terminal {

int curses_colour(int pc_colour) {
  static constexpr int kCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kCurses[pc_colour & 7];
}

// XOR with 7 leaves bit 3 alone, so text 0..7 stays below pair 64; text 15 on background 4 gives 8
// * 8 + 4 = 68.
int pair_number(int curses_fg, int curses_bg) { return ((curses_fg & 15) ^ 7) * 8 + (curses_bg & 7); }

CellStyle mono_style(int fg, int bg, bool blank) {
  fg &= 15;
  bg &= 7;
  CellStyle style;
  style.fg = 7;
  style.bg = 0;
  const bool light_text = fg == 7 || fg >= 9;
  const bool light_background = bg == 3 || bg == 7;
  style.reverse = (bg == 0 && light_text) || (fg == 15 && bg != 0);
  style.bold = fg >= 8;
  style.underline = !blank && fg == 1 && light_background;
  return style;
}

CellStyle cell_style(int fg, int bg, bool blank, ColourDepth depth) {
  fg &= 15;
  bg &= 7;
  if (depth == ColourDepth::kMono) return mono_style(fg, bg, blank);
  CellStyle style;
  style.bg = curses_colour(bg);
  if (depth == ColourDepth::k16) {
    // curses_colour drops bit 3, so it is added back: PC 9 becomes 4 + 8 = 12.
    style.fg = curses_colour(fg) + (fg & 8);
  } else {
    style.fg = curses_colour(fg);
    style.bold = fg >= 8;
  }
  style.pair = pair_number(style.fg, style.bg);
  return style;
}

}  // namespace fiscora::platform::terminal
