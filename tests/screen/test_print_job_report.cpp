#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "screen/print_job_report.h"

namespace fiscora::screen {
namespace {

TEST(PrintJobMessage, TheFileWrittenOrWhyNotInTheMessageLine) {
  const std::string long_dir = "/home/someone/" + std::string(60, 'd');
  const struct {
    platform::PrintJobOutcome outcome;
    std::string message;
  } cases[] = {
      {{"", ""}, ""},
      {{"/tmp/return.pdf", ""}, " *** Printed to /tmp/return.pdf, press a key *** "},
      // Too long a path: its file name alone.
      {{long_dir + "/return-2.pdf", ""}, " *** Printed to return-2.pdf, press a key *** "},
      // Too long a file name: its end, where the number is.
      {{"/x/" + std::string(50, 'n') + "-12.pdf", ""},
       " *** Printed to ..." + std::string(30, 'n') + "-12.pdf, press a key *** "},
      // Bytes the screen would show as other characters.
      {{"/tmp/r\xC3\xA9sum\xC3\xA9.pdf", ""}, " *** Printed to /tmp/r??sum??.pdf, press a key *** "},
      {{"", "No space left on device"}, " *** Not printed: No space left on device, press a key *** "},
      {{"", std::string(80, 'e')}, " *** Not printed: " + std::string(35, 'e') + "..., press a key *** "},
  };
  for (const auto& c : cases) {
    const std::string message = print_job_message(c.outcome);
    EXPECT_EQ(message, c.message) << c.outcome.file << c.outcome.error;
    EXPECT_LE(message.size(), 74u);
  }
}

// Remembers what the message row showed while a key was awaited.
struct WatchedConsole : platform::MemoryConsole {
  std::vector<std::string> rows_at_reads;
  int read_char() override {
    rows_at_reads.push_back(text_at(24, 3, 76));
    return MemoryConsole::read_char();
  }
};

TEST(ReportPrintJob, ShowsTheNameUntilTheNextKey) {
  WatchedConsole con;
  Toolkit tk{con};
  con.screen().set_wrap(false);
  set_standard_window(tk);

  // No file made: nothing shown, no key taken.
  con.type("x");
  EXPECT_FALSE(report_print_job(tk));
  EXPECT_TRUE(con.keys_left());
  EXPECT_TRUE(con.rows_at_reads.empty());
  con.discard_input(false);

  con.set_print_job_outcome({"/tmp/return-2.pdf", ""});
  con.screen().set_window(3, 3, 23, 78);
  con.screen().go_to(5, 7);
  con.push_code(336);  // a cursor key is one key
  EXPECT_TRUE(report_print_job(tk));
  EXPECT_FALSE(con.keys_left());
  ASSERT_FALSE(con.rows_at_reads.empty());
  EXPECT_NE(con.rows_at_reads.front().find(" *** Printed to /tmp/return-2.pdf, press a key *** "), std::string::npos)
      << con.rows_at_reads.front();
  EXPECT_EQ(con.text_at(24, 3, 76), std::string(76, ' '));
  EXPECT_EQ(con.screen().window().top, 3);
  EXPECT_EQ(con.screen().row(), 5);
  EXPECT_EQ(con.screen().col(), 7);
}

}  // namespace
}  // namespace fiscora::screen
