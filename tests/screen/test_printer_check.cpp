/*
 * Runs the printer check against a console whose status bytes are scripted. The check queries the
 * status and, while the printer is not ready, shows a message on row 24, waits for one key and
 * queries again; it returns 0 once ready and -1 on Escape. When no key is left the console throws,
 * which leaves the message on the screen to be examined. The statuses must be set before the check
 * runs, and a new script needs the query counter back at 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "screen/printer_check.h"

namespace fiscora::screen {
namespace {

// A printer whose status follows a script, one entry per query; the last
// entry stays.
struct ScriptedPrinter : platform::MemoryConsole {
  std::vector<uint8_t> statuses;
  int queries = 0;
  uint8_t printer_status() override {
    // Needs at least one entry, since the last index is size() - 1. With {0xB0, 0x10, 0x90},
    // queries 0 to 2 read them in turn and later ones keep giving 0x90.
    const size_t i = std::min(static_cast<size_t>(queries), statuses.size() - 1);
    ++queries;
    return statuses[i];
  }
};

struct PrinterCheckTest : ::testing::Test {
  ScriptedPrinter con;
  Toolkit tk{con};
  void SetUp() override {
    con.screen().set_wrap(false);
    set_standard_window(tk);
  }
  std::string message_row() const { return con.text_at(24, 3, 76); }
};

// 0x80 and 0x10 must both be set, as either alone fails. Adding 0x40 (0xD0) changes nothing, while
// adding 0x20, 0x08 or 0x01 to 0x90 makes the printer not ready.
TEST_F(PrinterCheckTest, ReadyMeansSelectedNotBusyAndNoError) {
  struct Case {
    uint8_t status;
    bool ready;
  } cases[] = {{0x90, true}, {0xD0, true}, {0xB0, false}, {0x10, false}, {0x80, false},
               {0x91, false}, {0x98, false}, {0x00, false}};
  for (const Case& c : cases) EXPECT_EQ(printer_ready(c.status), c.ready) << int(c.status);
}

TEST_F(PrinterCheckTest, AReadyPrinterIsCheckedOnceAfterAPause) {
  con.statuses = {0x90};
  EXPECT_EQ(printer_check(tk), 0);
  EXPECT_EQ(con.queries, 1);
  EXPECT_GT(con.now_ms(), 0u);
  EXPECT_EQ(message_row(), std::string(76, ' '));
}

TEST_F(PrinterCheckTest, NotReadyAsksForAKeyUntilReadyOrEscape) {
  // Two bad statuses use up two keys, the letter and the function key; the third query succeeds
  // without one.
  con.statuses = {0xB0, 0x10, 0x90};
  con.type("a");
  con.push_code(315);  // a function key is one key too
  EXPECT_EQ(printer_check(tk), 0);
  EXPECT_EQ(con.queries, 3);
  EXPECT_FALSE(con.keys_left());

  con.statuses = {0x08};
  con.queries = 0;
  con.type("\x1b");
  // The message shows while the check waits for the key.
  EXPECT_EQ(printer_check(tk), -1);
  EXPECT_EQ(message_row(), std::string(76, ' '));
  // Escape ends the loop at once, without a further query.
  EXPECT_EQ(con.queries, 1);
}

TEST_F(PrinterCheckTest, TheMessageIsCentredAndTheCallersWindowKept) {
  con.statuses = {0x10};
  tk.screen().set_window(5, 10, 6, 40);
  tk.screen().go_to(2, 7);
  EXPECT_THROW(printer_check(tk), platform::ScriptExhausted);
  const std::string message = kPrinterNotReadyMessage;
  // The line is 76 columns wide and starts at column 3. A 54-character message leaves 22 spare, 11
  // on each side, and so begins at 2 + 11 + 1 = 14; an odd spare column falls on the right.
  const int col = 2 + (76 - static_cast<int>(message.size())) / 2 + 1;
  EXPECT_EQ(con.text_at(24, col, static_cast<int>(message.size())), message);
  EXPECT_EQ(con.screen().at(24, col).bg, 4);
  EXPECT_EQ(con.screen().at(24, col).fg, 15);

  con.statuses = {0x10, 0x90};
  con.queries = 0;
  con.type("k");
  tk.screen().set_window(5, 10, 6, 40);
  tk.screen().go_to(2, 7);
  EXPECT_EQ(printer_check(tk), 0);
  // After a message the caller's window and position are back.
  EXPECT_EQ(con.screen().window().top, 5);
  EXPECT_EQ(con.screen().window().left, 10);
  EXPECT_EQ(con.screen().row(), 2);
  EXPECT_EQ(con.screen().col(), 7);
}

TEST_F(PrinterCheckTest, TheMessageNamesTheReasonWhenOneIsKnown) {
  const struct {
    const char* problem;
    const char* message;
  } cases[] = {
      {"", " **** Printer not on line, press a key when ready *** "},
      {"no such directory", " Printer not on line: no such directory. Key when ready, Esc to cancel "},
      {"permission denied", " Printer not on line: permission denied. Key when ready, Esc to cancel "},
      {"read-only file system", " Printer not on line: read-only file system. Key when ready, Esc to cancel "},
      {"no lp installed", " Printer not on line: no lp installed. Key when ready, Esc to cancel "},
  };
  // The fixed words around a reason take 54 of the 76 columns, leaving 22 for the reason itself.
  // The longest one listed, "read-only file system", has 21 and gives a message of 75.
  for (const auto& c : cases) {
    const std::string message = printer_not_ready_message(c.problem);
    EXPECT_EQ(message, c.message);
    EXPECT_LE(message.size(), 76u) << message;
  }
  // A reason of the system's that is too long is cut; outside bytes show as "?".
  EXPECT_EQ(printer_not_ready_message(std::string(60, 'x') + "\x1b").size(), 76u);
  EXPECT_EQ(printer_not_ready_message("a\x1b[2J"), " Printer not on line: a?[2J. Key when ready, Esc to cancel ");

  con.statuses = {0x08};
  con.set_printer_problem("no such directory");
  // One key is enough here: the printer is not marked as missing, so no hint follows Escape.
  con.type("\x1b");
  EXPECT_EQ(printer_check(tk), -1);
  EXPECT_EQ(message_row(), std::string(76, ' '));
}

TEST_F(PrinterCheckTest, WithoutAnyPrinterEscapeSaysHowToSetOneUpUntilAKey) {
  con.statuses = {0x08};
  con.set_printer_missing(true);
  con.set_printer_problem("no lp installed");
  con.type("\x1b");
  // The hint waits for its key: the script runs out there.
  EXPECT_THROW(printer_check(tk), platform::ScriptExhausted);
  const std::string hint = kNoPrinterHint;
  EXPECT_NE(message_row().find(hint), std::string::npos) << message_row();
  // Only the message line: the row above it is untouched.
  EXPECT_EQ(con.text_at(23, 1, 80), std::string(80, ' '));

  con.queries = 0;
  // Escape leaves the first message, x dismisses the hint, and then the check returns -1.
  con.type("\x1b");
  con.type("x");
  EXPECT_EQ(printer_check(tk), -1);
  EXPECT_EQ(message_row(), std::string(76, ' '));
  EXPECT_FALSE(con.keys_left());
}

}  // namespace
}  // namespace fiscora::screen
