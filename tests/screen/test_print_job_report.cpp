#include <gtest/gtest.h>

#include <string>

#include "platform/memory_console.h"
#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/printer_check.h"

namespace fiscora::screen {
namespace {

TEST(PrintedToMessage, TheFileWrittenFitsTheMessageLine) {
  const std::string long_dir = "/home/someone/" + std::string(60, 'd');
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {"/tmp/return.pdf", " *** Printed to /tmp/return.pdf *** "},
      // Too long a path: its file name alone.
      {long_dir + "/return-2.pdf", " *** Printed to return-2.pdf *** "},
      // Too long a file name: its end, where the number is.
      {"/x/" + std::string(60, 'n') + "-12.pdf", " *** Printed to ..." + std::string(43, 'n') + "-12.pdf *** "},
      // Bytes the screen would show as other characters.
      {"/tmp/r\xC3\xA9sum\xC3\xA9.pdf", " *** Printed to /tmp/r??sum??.pdf *** "},
  };
  for (const auto& c : cases) {
    const std::string message = printed_to_message(c.file);
    EXPECT_EQ(message, c.message) << c.file;
    EXPECT_LE(message.size(), 74u);
  }
}

TEST(EndPrintJob, AFileWrittenIsNamedUntilTheNextKey) {
  platform::MemoryConsole con;
  Toolkit tk{con};
  con.screen().set_wrap(false);
  set_standard_window(tk);
  const std::string help = " <F1> to print ";

  // A plain printer: nothing to say, the caller draws its help line.
  con.printer_write("x");
  EXPECT_TRUE(end_print_job(tk, help));
  EXPECT_EQ(con.text_at(24, 3, 76), std::string(76, ' '));

  con.set_job_file("/tmp/return-2.pdf");
  con.screen().set_window(3, 3, 23, 78);
  con.screen().go_to(5, 7);
  con.printer_write("x");
  EXPECT_FALSE(end_print_job(tk, help));
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** Printed to /tmp/return-2.pdf *** "), std::string::npos)
      << con.text_at(24, 1, 80);
  EXPECT_EQ(con.screen().window().top, 3);
  EXPECT_EQ(con.screen().row(), 5);
  EXPECT_EQ(con.screen().col(), 7);
  con.push_code(336);
  EXPECT_EQ(read_key_code(tk), 336);
  EXPECT_NE(con.text_at(24, 1, 80).find(help), std::string::npos) << con.text_at(24, 1, 80);
  EXPECT_EQ(con.text_at(24, 1, 80).find("Printed to"), std::string::npos);
}

}  // namespace
}  // namespace fiscora::screen
