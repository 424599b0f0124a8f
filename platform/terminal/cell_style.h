// How a cell's PC colours (text 0..15, background 0..7) appear on a curses
// terminal: as colour pairs on 16- and 8-colour terminals, as attributes on
// monochrome ones. Pure: no curses here; the console turns a CellStyle into
// curses attributes.
#pragma once

#include <cstdint>

namespace fiscora::platform::terminal {

enum class ColourDepth { k16, k8, kMono };

struct CellStyle {
  int fg = 7;  // curses colour number of the text (0..15)
  int bg = 0;  // curses colour number of the background (0..7)
  int pair = 0;  // colour pair; 0 in monochrome
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Curses orders its eight colours black, red, green, yellow, blue, magenta,
// cyan, white; the PC order is black, blue, green, cyan, red, magenta,
// brown, light grey. Takes 0..7 (higher bits are ignored).
int curses_colour(int pc_colour);

// The pair number for a curses text colour (0..15) and background (0..7).
// Light grey on black, the terminal's default look, is pair 0; the others
// are 1..127, so 16 colours need 128 pairs and 8 colours 64.
int pair_number(int curses_fg, int curses_bg);
inline constexpr int kPairsFor16 = 128;
inline constexpr int kPairsFor8 = 64;

// Attributes that keep screens readable without colour: reverse video for
// light text on black and for bright white on any other background, bold
// for the bright text colours, underline for blue text on a light
// background (never on a blank, where it would draw a line).
CellStyle mono_style(int fg, int bg, bool blank);

CellStyle cell_style(int fg, int bg, bool blank, ColourDepth depth);

}  // namespace fiscora::platform::terminal
