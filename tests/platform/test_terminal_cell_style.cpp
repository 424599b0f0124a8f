/*
 * Pins down how a PC text colour, one of sixteen foregrounds on one of eight backgrounds, becomes
 * what curses needs: colour numbers, a pair number and the bold, reverse and underline flags. The
 * first two tests check the building blocks, curses_colour() and pair_number(); the later ones run
 * cell_style() at 16 colours, 8 colours and monochrome. The last one feeds values outside the
 * colour ranges.
 */
#include <gtest/gtest.h>

#include "platform/terminal/cell_style.h"

namespace fiscora::platform::terminal {
namespace {

// Curses colour numbers.
constexpr int kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6, kWhite = 7;

// PC numbers hold blue in bit 0 and red in bit 2, curses the other way round, so the mapping swaps
// those bits: PC 6 (binary 110) becomes 3, yellow, while 2 and 5 stay put. The brightness bit, 8,
// must not change the result.
TEST(TerminalCellStyle, PcColoursMapToCursesOrder) {
  const int expected[8] = {kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kYellow, kWhite};
  for (int pc = 0; pc < 8; ++pc) {
    EXPECT_EQ(curses_colour(pc), expected[pc]) << pc;
    EXPECT_EQ(curses_colour(pc + 8), expected[pc]) << pc + 8;
  }
}

TEST(TerminalCellStyle, PairsAreDistinctAndInRange) {
  bool used16[kPairsFor16] = {};
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg) {
      const int pair = pair_number(fg, bg);
      // These are assertions because pair indexes used16 next; a value out of range has to end the
      // test first.
      ASSERT_GE(pair, 0);
      ASSERT_LT(pair, kPairsFor16);
      EXPECT_FALSE(used16[pair]) << fg << "/" << bg;
      used16[pair] = true;
      if (fg < 8) {
        EXPECT_LT(pair, kPairsFor8) << fg << "/" << bg;
      }
    }
  // Pair 0 is the terminal's default look: light grey on black.
  EXPECT_EQ(pair_number(kWhite, kBlack), 0);
}

TEST(TerminalCellStyle, SixteenColoursUseBrightCursesColours) {
  struct Case {
    int fg, bg, curses_fg, curses_bg;
  } cases[] = {
      {1, 7, kBlue, kWhite},      {4, 0, kRed, kBlack},      {6, 3, kYellow, kCyan},
      {15, 4, kWhite + 8, kRed},  {8, 0, kBlack + 8, kBlack}, {14, 1, kYellow + 8, kBlue},
      {9, 6, kBlue + 8, kYellow}, {0, 3, kBlack, kCyan},
  };
  for (const Case& c : cases) {
    const CellStyle style = cell_style(c.fg, c.bg, false, ColourDepth::k16);
    EXPECT_EQ(style.fg, c.curses_fg) << c.fg << "/" << c.bg;
    EXPECT_EQ(style.bg, c.curses_bg) << c.fg << "/" << c.bg;
    EXPECT_EQ(style.pair, pair_number(c.curses_fg, c.curses_bg));
    EXPECT_FALSE(style.bold || style.reverse || style.underline);
  }
}

TEST(TerminalCellStyle, EightColoursUseBoldForBrightText) {
  const CellStyle bright = cell_style(15, 4, false, ColourDepth::k8);
  EXPECT_EQ(bright.fg, kWhite);
  EXPECT_EQ(bright.bg, kRed);
  EXPECT_TRUE(bright.bold);
  EXPECT_EQ(bright.pair, pair_number(kWhite, kRed));
  EXPECT_LT(bright.pair, kPairsFor8);

  // PC 8 has black as its base colour, so only bold sets this text apart from the black behind it.
  const CellStyle grey = cell_style(8, 0, false, ColourDepth::k8);
  EXPECT_EQ(grey.fg, kBlack);
  EXPECT_TRUE(grey.bold);

  const CellStyle normal = cell_style(6, 1, false, ColourDepth::k8);
  EXPECT_EQ(normal.fg, kYellow);
  EXPECT_EQ(normal.bg, kBlue);
  EXPECT_FALSE(normal.bold);
}

// Colour carries nothing here, so the pair stays 0 and attributes do the work: bright text turns
// bold, and blue on light grey is underlined unless the cell is blank, where a bare line would
// show. Reverse stays on blanks, so a message line has no gaps.
TEST(TerminalCellStyle, MonochromeKeepsHighlightsVisible) {
  struct Case {
    const char* what;
    int fg, bg;
    bool blank, bold, reverse, underline;
  } cases[] = {
      {"menu's current item", 15, 3, false, true, true, false},
      {"message line", 15, 4, false, true, true, false},
      {"message line blanks", 15, 4, true, true, true, false},
      {"highlighted tab", 7, 0, false, false, true, false},
      {"bright text on black", 14, 0, false, true, true, false},
      {"blue text on light grey", 1, 7, false, false, false, true},
      {"blue blanks on light grey", 1, 7, true, false, false, false},
      {"blue text on cyan", 1, 3, false, false, false, true},
      {"black on cyan", 0, 3, false, false, false, false},
      {"blue on brown", 1, 6, false, false, false, false},
      {"shadow", 8, 0, true, true, false, false},
      {"yellow on blue", 14, 1, false, true, false, false},
  };
  for (const Case& c : cases) {
    const CellStyle style = cell_style(c.fg, c.bg, c.blank, ColourDepth::kMono);
    EXPECT_EQ(style.pair, 0) << c.what;
    EXPECT_EQ(style.bold, c.bold) << c.what;
    EXPECT_EQ(style.reverse, c.reverse) << c.what;
    EXPECT_EQ(style.underline, c.underline) << c.what;
  }
}

TEST(TerminalCellStyle, OutOfRangeColoursAreMasked) {
  // The foreground keeps four bits and the background three: 0x1F becomes 15 and 0xFF becomes 7.
  // For curses_colour(), -1 cut to three bits is 7.
  EXPECT_EQ(cell_style(0x1F, 0xFF, false, ColourDepth::k16), cell_style(15, 7, false, ColourDepth::k16));
  EXPECT_EQ(curses_colour(-1), curses_colour(7));
}

}  // namespace
}  // namespace fiscora::platform::terminal
