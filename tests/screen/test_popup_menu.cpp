/*
 * Queues key codes and mouse cells on an in-memory console, then opens a seven-item menu, which
 * consumes them and returns the zero-based index of the chosen item. With the frame's corner at
 * row 9, item i stands on row 10 + i, so a queued mouse row of 12 means item 2. Input has to be
 * queued before open(). Where nothing is to be chosen, the script runs out, and the exception
 * leaves the screen and the press flag to be checked.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "screen/popup_menu.h"
#include "tests/support/screen_checks.h"

namespace fiscora::screen {
namespace {

using fiscora::testing::colours_are;

constexpr const char* kItems[] = {"(P)ersonal Information", "(I)ncome", "(C)apital Gains",
                                  "(D)eductions (Itemized)", "(T)ax Adjustments", "(F)orms", "(Q)uit"};

struct PopupMenuTest : ::testing::Test {
  platform::MemoryConsole con;
  Toolkit tk{con};
  MenuItem items[8]{};
  void SetUp() override {
    for (int i = 0; i < 7; ++i) {
      items[i].hot_letter = 1;
      std::strcpy(items[i].text.data(), kItems[i]);
    }
    con.screen().set_wrap(false);
    tk.drawing.menu.frame_fg = 0;
    set_full_window(tk);
    con.push_mouse_cell(1, 1, 0);
  }
  int open() { return popup_menu(tk, 9, 29, items, 0); }
  // The row of the item shown in the current-item colours.
  int highlighted_row() const {
    // Looks at column 30, the blank before the text, because the hot letter at column 32 has
    // colour 4 on the current row and the others alike.
    for (int row = 10; row <= 16; ++row)
      if (con.screen().at(row, 30).fg == 15) return row;
    return 0;
  }
};

TEST_F(PopupMenuTest, MainMenuGeometryAndColours) {
  con.push_code(13);
  EXPECT_EQ(open(), 0);
  EXPECT_EQ(con.screen().at(9, 29).ch, 218);
  EXPECT_EQ(con.screen().at(17, 55).ch, 217);
  EXPECT_EQ(con.text_at(10, 30, 25), " (P)ersonal Information  ");
  EXPECT_EQ(con.text_at(16, 30, 25), " (Q)uit                  ");
  EXPECT_TRUE(colours_are(con, 10, 30, 2, 15, 3));
  EXPECT_TRUE(colours_are(con, 11, 30, 2, 0, 3));
  for (int row = 10; row <= 16; ++row) EXPECT_EQ(con.screen().at(row, 32).fg, 4) << row;
  // Mouse positions are in units of 8 per cell, counted from 0: column 42, halfway between the
  // frame's 29 and 55, gives x = 328, and row 10 gives y = 72.
  EXPECT_EQ(con.mouse_now().x, (42 - 1) * 8);
  EXPECT_EQ(con.mouse_now().y, (10 - 1) * 8);
}

TEST_F(PopupMenuTest, ArrowsWrapAroundAndEnterChooses) {
  con.push_code(328);  // Up on the first item: the last one
  con.push_code(13);
  EXPECT_EQ(open(), 6);
  // Each open() starts at item 0 again: two Downs lead to 2, where going on from 6 would give 1.
  con.push_code(336);
  con.push_code(336);
  con.push_code(13);
  EXPECT_EQ(open(), 2);
  for (int i = 0; i < 7; ++i) con.push_code(336);  // once round
  con.push_code(13);
  EXPECT_EQ(open(), 0);
}

TEST_F(PopupMenuTest, HotLettersChooseInEitherCaseWithoutMovingTheHighlight) {
  con.push_code('Q');
  EXPECT_EQ(open(), 6);
  EXPECT_EQ(highlighted_row(), 10);
  con.push_code('f');
  EXPECT_EQ(open(), 5);
}

TEST_F(PopupMenuTest, EscapeTabAndFunctionKeysDoNothing) {
  con.push_code(27);
  con.push_code(9);
  con.push_code(315);
  con.push_code(527);
  // Enter answering 0 shows that the codes before it neither moved the highlight nor chose an
  // item.
  con.push_code(13);
  EXPECT_EQ(open(), 0);
}

TEST_F(PopupMenuTest, PressHighlightsAndReleaseChoosesTheItemUnderThePointer) {
  con.push_mouse_cell(35, 12, 0);
  con.push_mouse_cell(35, 12, 1);  // press on (C)apital Gains
  con.push_mouse_cell(35, 14, 1);  // drag
  con.push_mouse_cell(35, 14, 0);  // release on (T)ax Adjustments
  EXPECT_EQ(open(), 4);
  EXPECT_FALSE(tk.menu_press_flag);
}

TEST_F(PopupMenuTest, ReleaseOutsideKeepsThePressFlagForTheNextMoveInside) {
  con.push_mouse_cell(35, 11, 0);
  con.push_mouse_cell(35, 11, 1);  // press on (I)ncome
  con.push_mouse_cell(70, 11, 1);
  con.push_mouse_cell(70, 11, 0);  // released outside: nothing chosen
  con.push_mouse_cell(35, 15, 0);  // moving inside with no button chooses at once
  EXPECT_EQ(open(), 5);
}

TEST_F(PopupMenuTest, PressOnTheCurrentItemKeepsItCurrent) {
  con.push_mouse_cell(35, 10, 0);
  con.push_mouse_cell(35, 10, 1);
  // No release follows the press, so nothing ends the menu but the idle limit, which makes the
  // console throw.
  con.set_idle_limit(5);
  EXPECT_THROW(open(), platform::ScriptExhausted);
  EXPECT_EQ(highlighted_row(), 10);
  EXPECT_TRUE(tk.menu_press_flag);
}

TEST_F(PopupMenuTest, ClicksOnTheFrameAreIgnored) {
  con.push_mouse_cell(29, 12, 0);
  con.push_mouse_cell(29, 12, 1);
  con.push_mouse_cell(29, 12, 0);
  con.set_idle_limit(5);
  EXPECT_THROW(open(), platform::ScriptExhausted);
  EXPECT_EQ(highlighted_row(), 10);
  EXPECT_FALSE(tk.menu_press_flag);
}

}  // namespace
}  // namespace fiscora::screen
