// The help window over a screen: its frame, title and lines, the keys that
// close it, and the screen under it put back cell for cell.
#include "screen/help_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_console.h"
#include "screen/input.h"
#include "tests/support/screen_checks.h"

namespace fiscora::screen {
namespace {

using fiscora::testing::screen_state;

// Gives each test a painted screen with a known window, position and colours, so that whatever the
// help window fails to put back shows up as a difference.
struct HelpWindowTest : ::testing::Test {
  platform::MemoryConsole con;
  Toolkit tk{con};
  const std::vector<std::string> lines{"Up, Down        scroll", "F2              this help",
                                       std::string(80, 'x')};

  void SetUp() override {
    // Ends the wait for a key once the script has run out; open() catches the resulting
    // ScriptExhausted, where the test would otherwise hang.
    con.set_idle_limit(3);
    MouseEvent event;
    mouse_position(tk, event);  // the mouse is set up before anything is scripted
    // A screen of every character in every colour, a window, a position.
    auto& scr = con.screen();
    // Neighbouring columns differ in character and text colour, neighbouring rows in background,
    // so a copy put back one cell off is noticed. The character wraps at 256: row 3, column 20
    // gives 260, stored as 4.
    for (int r = 1; r <= platform::kScreenRows; ++r)
      for (int c = 1; c <= platform::kScreenCols; ++c)
        scr.set_cell(r, c, platform::Cell{static_cast<uint8_t>(r * 80 + c), static_cast<uint8_t>(c % 16),
                                          static_cast<uint8_t>(r % 8)});
    scr.set_window(3, 3, 23, 78);
    scr.go_to(5, 9);
    scr.set_text_color(4);
    scr.set_background(6);
    scr.set_cursor_visible(true);
  }
  // True means that the window closed by itself; false means that the script ran out first, which
  // leaves the window on the screen for the test to look at.
  bool open() {
    try {
      show_help_window(tk, " Help: test ", lines);
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }
};

TEST_F(HelpWindowTest, ShowsItsTitleAndLinesInAFrameCutToTheBox) {
  EXPECT_FALSE(open());  // waits for a key that closes it
  const HelpBox box = help_box(3);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 76);
  // Three lines plus the two frame rows make five rows, so bottom and top are 4 apart.
  EXPECT_EQ(box.bottom - box.top, 4);
  EXPECT_EQ(con.screen().at(box.top, box.left).ch, 201);
  EXPECT_EQ(con.screen().at(box.bottom, box.right).ch, 188);
  // The box is 72 columns wide and the title 12: 5 + (72 - 12) / 2 = 35.
  EXPECT_EQ(con.text_at(box.top, 35, 12), " Help: test ");
  EXPECT_EQ(con.text_at(box.top + 1, 7, 22), "Up, Down        scroll");
  EXPECT_EQ(con.text_at(box.top + 3, 7, 69), std::string(68, 'x') + " ");  // cut, the margin kept
  EXPECT_EQ(con.screen().at(box.top + 3, box.right).ch, 186);
  const std::string bottom = con.text_at(box.bottom, box.left, box.right - box.left + 1);
  EXPECT_NE(bottom.find(kHelpCloseLine), std::string::npos) << bottom;
  EXPECT_EQ(con.screen().at(box.top + 1, 7).bg, 1);
  EXPECT_FALSE(con.screen().cursor_visible());
}

TEST_F(HelpWindowTest, EscapeF2OrTheRightButtonCloseItAndTheScreenIsAsBefore) {
  const auto before = screen_state(con);
  const platform::Window window = con.screen().window();
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool right_button;
  } cases[] = {
      {"Escape", {kKeyEscape}, false},
      {"F2", {kKeyF2}, false},
      {"other keys first", {'x', kKeyEnter, '?', kKeyF1, kKeyEscape}, false},
      {"the right button", {}, true},
  };
  // The cases share one console, so each opens the window on the screen that the case before it
  // put back.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int key : c.keys) con.push_code(key);
    if (c.right_button) {
      con.push_mouse_cell(40, 12, 2);
      con.push_mouse_cell(40, 12, 0);
    }
    EXPECT_TRUE(open());
    // Had one of the other keys closed the window, the Escape after it would still be waiting
    // here.
    EXPECT_FALSE(con.keys_left());
    EXPECT_TRUE(screen_state(con) == before);
    const platform::Window now = con.screen().window();
    EXPECT_EQ(now.top, window.top);
    EXPECT_EQ(now.left, window.left);
    EXPECT_EQ(now.bottom, window.bottom);
    EXPECT_EQ(now.right, window.right);
    EXPECT_EQ(con.screen().row(), 5);
    EXPECT_EQ(con.screen().col(), 9);
    EXPECT_EQ(con.screen().text_color(), 4);
    EXPECT_EQ(con.screen().background(), 6);
  }
}

}  // namespace
}  // namespace fiscora::screen
