/*
 * Draws through the toolkit on an in-memory console, then reads the cells back to check
 * characters, colours and the drawing state the toolkit remembers. Each test starts in the
 * standard window, and some set another before they draw. Drawing calls count from the window's
 * corner while cells are read by screen position, so expected places in the standard window lie
 * one row and two columns further on.
 */
#include <gtest/gtest.h>

#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "tests/support/screen_checks.h"

namespace fiscora::screen {
namespace {

using fiscora::testing::background_is;
using fiscora::testing::colours_are;

struct DrawingTest : ::testing::Test {
  platform::MemoryConsole con;
  Toolkit tk{con};
  void SetUp() override {
    con.screen().set_wrap(false);
    set_standard_window(tk);
  }
};

TEST_F(DrawingTest, MessageLineIsCentredInWhiteOnRedAndLeavesBlueOnGrey) {
  // The window is 76 columns wide: (76 - 18) / 2 leaves 29 blanks, so the text starts at window
  // column 30.
  const int length = message_line(tk, kMessageRow, " Make a selection ");
  EXPECT_EQ(length, 18);
  // Window column 30 of the standard window is screen column 32.
  EXPECT_EQ(con.text_at(24, 32, 18), " Make a selection ");
  EXPECT_TRUE(colours_are(con, 24, 32, 18, 15, 4));
  EXPECT_EQ(con.screen().at(24, 31).bg, 0);
  EXPECT_EQ(tk.drawing.current_text_colour, 1);
  EXPECT_EQ(con.screen().text_color(), 1);
  EXPECT_EQ(con.screen().background(), 7);
}

TEST_F(DrawingTest, ClearingSeventyFourBlanksKeepsTheCurrentTextColour) {
  message_line(tk, kMessageRow, " *** Loading data *** ");
  // The remembered colour and the console's own are separate: the clear must leave the first at 9
  // although the console ends at 1 on 7.
  tk.drawing.current_text_colour = 9;
  EXPECT_EQ(clear_line(tk, kMessageRow, 74), 74);
  EXPECT_EQ(con.text_at(24, 4, 74), std::string(74, ' '));
  EXPECT_TRUE(background_is(con, 24, 4, 74, 6));
  EXPECT_EQ(con.screen().at(24, 3).bg, 0);
  EXPECT_EQ(con.screen().at(24, 78).bg, 0);
  EXPECT_EQ(tk.drawing.current_text_colour, 9);
  EXPECT_EQ(con.screen().text_color(), 1);
  EXPECT_EQ(con.screen().background(), 7);
}

TEST_F(DrawingTest, OverlongMessagesAndClearingsStayOnTheirLine) {
  // Text running past the screen's edge would land in row 25 from column 1, and a scroll would
  // move it up to row 23.
  message_line(tk, kMessageRow, std::string(120, 'x'));
  clear_line(tk, kMessageRow, 500);
  EXPECT_EQ(con.screen().at(25, 1).ch, ' ');
  EXPECT_EQ(con.screen().at(23, 40).ch, ' ');
}

TEST_F(DrawingTest, FramedBoxOccupiesItsRowsAndColumns) {
  set_full_window(tk);
  // Height and width count the interior, without the frame: the bottom is row 9 + 7 + 1 = 17 and
  // the right side column 29 + 25 + 1 = 55.
  framed_box(tk, 9, 29, 7, 25);
  EXPECT_EQ(con.screen().at(9, 29).ch, 218);
  EXPECT_EQ(con.screen().at(9, 55).ch, 191);
  EXPECT_EQ(con.screen().at(17, 29).ch, 192);
  EXPECT_EQ(con.screen().at(17, 55).ch, 217);
  EXPECT_EQ(con.screen().at(12, 29).ch, 179);
  EXPECT_EQ(con.screen().at(12, 55).ch, 179);
  EXPECT_EQ(con.screen().at(9, 40).ch, 196);
  EXPECT_EQ(con.screen().at(18, 40).ch, ' ');
  EXPECT_EQ(con.screen().at(9, 56).ch, ' ');
}

TEST_F(DrawingTest, ShadowedBoxOfTheMainScreen) {
  prepare_window(tk, 0, 3, 5, 12, 20, 38);
  shadowed_box(tk);
  // Frame: window rows 5..18, columns 20..59 -> screen rows 6..19, columns 22..61.
  EXPECT_EQ(con.screen().at(6, 22).ch, 218);
  EXPECT_EQ(con.screen().at(19, 61).ch, 217);
  EXPECT_TRUE(colours_are(con, 6, 22, 40, 0, 3));
  // Bottom shadow: screen row 20, columns 23..62; right shadow column 62, rows 6..20.
  EXPECT_TRUE(background_is(con, 20, 23, 40, 0));
  // The bottom shadow starts one column to the right of the frame, so the cell under the lower
  // left corner keeps the old background 6.
  EXPECT_EQ(con.screen().at(20, 22).bg, 6);
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(con.screen().at(row, 62).bg, 0) << row;
  EXPECT_EQ(con.screen().at(5, 62).bg, 6);
  EXPECT_EQ(con.screen().at(10, 63).bg, 6);
  // The interior is blank on cyan; the menu style now draws 0 on 3 frames.
  EXPECT_TRUE(background_is(con, 12, 23, 38, 3));
  EXPECT_EQ(tk.drawing.menu.frame_fg, 0);
  EXPECT_EQ(tk.drawing.menu.frame_bg, 3);
  EXPECT_EQ(tk.drawing.menu.normal_fg, 1);
  EXPECT_FALSE(con.screen().cursor_visible());
}

TEST_F(DrawingTest, TextPastTheWindowEdgeIsCut) {
  // Seven of the sixteen characters fit, in window columns 70 to 76.
  positioned_text(tk, 3, 70, "0123456789ABCDEF");
  // Window column 76 is screen column 78; nothing lands in 79 or on the next row.
  EXPECT_EQ(con.text_at(4, 72, 7), "0123456");
  EXPECT_EQ(con.screen().at(4, 79).ch, ' ');
  EXPECT_EQ(con.screen().at(5, 3).ch, ' ');
}

TEST_F(DrawingTest, LogoStandsInCyanBlocksWithTheNameInBlackOnCyan) {
  // The window is set to 15 on 7, so the colours checked below must come from the logo itself.
  prepare_window(tk, 15, 7, 6, 13, 3, 69);
  draw_logo(tk);
  EXPECT_EQ(con.screen().at(3, 34).ch, 220);
  EXPECT_EQ(con.screen().at(4, 47).ch, 219);
  EXPECT_EQ(con.screen().at(5, 34).ch, 223);
  EXPECT_TRUE(colours_are(con, 3, 34, 14, 3, 6));
  // The blocks span columns 34 to 47; the ten letters take 36 to 45, two columns in from either
  // side.
  EXPECT_EQ(con.text_at(4, 36, 10), "FISCORA 92");
  EXPECT_TRUE(colours_are(con, 4, 36, 10, 0, 3));
  EXPECT_EQ(tk.drawing.current_text_colour, 0);
}

}  // namespace
}  // namespace fiscora::screen
