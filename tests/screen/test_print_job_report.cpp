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
  // Under the home directory, as a shell says it.
  EXPECT_EQ(printed_to_message("/home/jo/out.txt", "/home/jo"), " *** Printed to ~/out.txt *** ");
  EXPECT_EQ(printed_to_message("/home/jo/out.txt", "/home/jo/"), " *** Printed to ~/out.txt *** ");
  EXPECT_EQ(printed_to_message("/home/joe/out.txt", "/home/jo"), " *** Printed to /home/joe/out.txt *** ");
  EXPECT_EQ(printed_to_message("/out.txt", "/"), " *** Printed to /out.txt *** ");
}

TEST(PrintFailedMessage, TheStatusAndTheCommandsLastWordsFitTheLine) {
  const auto outcome = [](int status, std::string reason) {
    platform::PrintOutcome o;
    o.failed = true;
    o.exit_status = status;
    o.reason = std::move(reason);
    return o;
  };
  const struct {
    platform::PrintOutcome outcome;
    std::string message;
  } cases[] = {
      {outcome(1, "lp: The printer or class does not exist."),
       " *** Print failed, status 1: lp: The printer or class does not exist. *** "},
      {outcome(3, ""), " *** Print failed, status 3 *** "},
      {outcome(137, ""), " *** Print failed, signal 9 *** "},
      {outcome(-1, "/tmp/x: No space left on device"), " *** Print failed: /tmp/x: No space left on device *** "},
      {outcome(-1, ""), " *** Print failed: no reason given *** "},
  };
  for (const auto& c : cases) EXPECT_EQ(print_failed_message(c.outcome), c.message);
  EXPECT_EQ(print_failed_message(outcome(2, std::string(200, 'e'))).size(), 76u);
}

TEST(EndPrintJob, EveryDestinationSaysWhereTheJobWent) {
  const struct {
    platform::PrintedTo place;
    const char* message;
  } cases[] = {
      {platform::PrintedTo::kLp, " *** Sent to lp *** "},
      {platform::PrintedTo::kCommand, " *** Sent to the print command *** "},
  };
  for (const auto& c : cases) {
    platform::MemoryConsole con;
    Toolkit tk{con};
    con.screen().set_wrap(false);
    set_standard_window(tk);
    con.set_job_sent_to(c.place);
    con.printer_write("x");
    EXPECT_FALSE(end_print_job(tk, " <F1> to print "));
    EXPECT_NE(con.text_at(24, 1, 80).find(c.message), std::string::npos) << con.text_at(24, 1, 80);
  }
  platform::MemoryConsole con;
  Toolkit tk{con};
  con.screen().set_wrap(false);
  set_standard_window(tk);
  con.cancel_next_job();
  con.printer_write("x");
  EXPECT_FALSE(end_print_job(tk, " <F1> to print "));
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** Print job cancelled *** "), std::string::npos) << con.text_at(24, 1, 80);
  con.push_code(336);
  EXPECT_EQ(read_key_code(tk), 336);
  EXPECT_NE(con.text_at(24, 1, 80).find(" <F1> to print "), std::string::npos) << con.text_at(24, 1, 80);
}

// The right button's press that cancels a job is spent on the job: the
// screen after it takes it neither as a click (the viewer's next form, the
// editor's next page) nor as the key that ends the message.
TEST(EndPrintJob, TheRightButtonPressThatCancelledIsNoClickAfterwards) {
  platform::MemoryConsole con;
  Toolkit tk{con};
  con.screen().set_wrap(false);
  set_standard_window(tk);
  MouseEvent event;
  (void)mouse_poll(tk, event);
  con.push_mouse_cell(10, 10, 0);
  ASSERT_EQ(mouse_poll(tk, event), 1);

  con.printer_write("x");
  // While the command runs the console takes the press and cancels.
  con.push_mouse_cell(10, 10, 2);
  (void)con.mouse_read();
  con.cancel_next_job();
  EXPECT_FALSE(end_print_job(tk, " <F1> to print "));
  EXPECT_EQ(mouse_poll(tk, event), 0) << "the cancelling press came back as a click";
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** Print job cancelled *** "), std::string::npos) << con.text_at(24, 1, 80);

  // Its release is no key either; the next key ends the message.
  con.push_mouse_cell(10, 10, 0);
  ASSERT_EQ(mouse_poll(tk, event), 1);
  EXPECT_EQ(event.buttons, 0);
  EXPECT_NE(con.text_at(24, 1, 80).find(" *** Print job cancelled *** "), std::string::npos) << con.text_at(24, 1, 80);
  con.push_code(kKeyDown);
  EXPECT_EQ(read_key_code(tk), kKeyDown);
  EXPECT_NE(con.text_at(24, 1, 80).find(" <F1> to print "), std::string::npos) << con.text_at(24, 1, 80);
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
