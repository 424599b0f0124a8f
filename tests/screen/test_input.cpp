/*
 * Scripts keys and mouse states into an in-memory console and checks what the toolkit's input
 * functions make of them. A key press becomes a single number, and a mouse state becomes an event
 * when it differs from the last one. A result of 0 means that nothing new was there, or that there
 * is no mouse.
 */
#include <gtest/gtest.h>

#include "platform/memory_console.h"
#include "screen/input.h"

namespace fiscora::screen {
namespace {

struct InputTest : ::testing::Test {
  platform::MemoryConsole con;
  Toolkit tk{con};
};

TEST_F(InputTest, KeyCodesFollowTheScanCodeAndShiftFlags) {
  // Enter, Escape and letters give their character. The other keys here give the scan code plus
  // 256, or plus 512 with Shift, 768 with Ctrl and 1024 with Alt: F1 is 59 + 256 = 315, Ctrl+Left
  // 115 + 768 = 883. Keypad keys go by scan code even when they carry a character.
  struct Case {
    platform::KeyPress key;
    int code;
  } cases[] = {
      {{28, 13, 0}, 13},                          // Enter
      {{1, 27, 0}, 27},                           // Escape
      {{30, 'a', 0}, 'a'},                        // a character
      {{59, 0, 0}, 315},                          // F1
      {{68, 0, 0}, 324},                          // F10
      {{72, 0, 0}, 328},                          // Up
      {{72, '8', platform::kShiftNumLock}, 328},  // keypad 8 with Num Lock gives no digit
      {{74, '-', 0}, 330},                        // keypad minus
      {{78, '+', 0}, 334},                        // keypad plus
      {{83, '.', 0}, 339},                        // keypad point
      {{15, 0, platform::kShiftLeft}, 527},       // Shift+Tab
      {{115, 0, platform::kShiftCtrl}, 883},      // Ctrl+Left
      {{25, 0, platform::kShiftAlt}, 1049},       // Alt+P
      {{72, 0, platform::kShiftRight | platform::kShiftLeft}, 584},
  };
  for (const Case& c : cases) {
    con.push_key(c.key);
    EXPECT_EQ(read_key_code(tk), c.code) << int(c.key.scan);
  }
  EXPECT_EQ(read_key_code(tk), 0);
}

TEST_F(InputTest, MenuKeyIsReportedOncePerPressAndOnlyWhenNoKeyWaits) {
  con.push_code('x');
  con.push_code(552);
  EXPECT_EQ(read_key_code(tk), 'x');
  EXPECT_EQ(read_key_code(tk), 552);
  EXPECT_EQ(read_key_code(tk), 0);
}

TEST_F(InputTest, MousePollReportsEachChangeOnceInScreenCells) {
  con.push_mouse_cell(1, 1, 0);  // the driver's state when it is reset
  MouseEvent event;
  EXPECT_EQ(mouse_poll(tk, event), 0);  // initialisation took the first state
  EXPECT_EQ(con.mouse_visibility(), 0);
  con.push_mouse_cell(42, 10, 0);
  con.push_mouse_cell(42, 10, 1);
  ASSERT_EQ(mouse_poll(tk, event), 1);
  EXPECT_EQ(event.col, 42);
  EXPECT_EQ(event.row, 10);
  EXPECT_EQ(event.buttons, 0);
  ASSERT_EQ(mouse_poll(tk, event), 1);
  EXPECT_EQ(event.buttons, 1);
  EXPECT_EQ(mouse_poll(tk, event), 0);  // held still: nothing new
  MouseEvent where;
  // Unlike the poll, this reports the present state even when nothing has changed.
  EXPECT_EQ(mouse_position(tk, where), 1);
  EXPECT_EQ(where.buttons, 1);
}

TEST_F(InputTest, WithoutAMouseEveryOperationReportsNothing) {
  con.set_mouse_present(false);
  // The event starts with buttons 3, so the 0 expected below proves that old contents are cleared.
  MouseEvent event{5, 5, 3};
  EXPECT_EQ(mouse_poll(tk, event), 0);
  EXPECT_EQ(mouse_position(tk, event), 0);
  EXPECT_EQ(event.buttons, 0);
  pointer_show(tk);
  pointer_place(tk, 10, 10);
  EXPECT_EQ(con.mouse_now().x, 0);
}

TEST_F(InputTest, PointerPlaceUsesEightVirtualPixelsPerCell) {
  pointer_place(tk, 42, 10);
  // Cells count from 1 and pixels from 0: column 42 becomes 41 * 8 = 328.
  EXPECT_EQ(con.mouse_now().x, 41 * 8);
  EXPECT_EQ(con.mouse_now().y, 9 * 8);
}

}  // namespace
}  // namespace fiscora::screen
