#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/printer_destination.h"

namespace fiscora::platform {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kReady = 0x90;
constexpr uint8_t kNotReady = 0x08;

struct PrinterDestinationTest : ::testing::Test {
  PrinterDestinationTest() {
    char pattern[] = "/tmp/fiscora_printer_XXXXXX";
    dir = ::mkdtemp(pattern);
  }
  ~PrinterDestinationTest() override { fs::remove_all(dir); }

  std::string read(const std::string& name) const {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir;
};

TEST(PrinterText, Cp437BecomesUtf8AndLineControlsStay) {
  // Box corner, frame line, e acute, the 1 glyph, tab glyph, line controls.
  const std::string in = std::string("\xC9\xCD\x82 a\x01\x09|\r\n\f") + std::string(1, '\0') + "end";
  EXPECT_EQ(printer_text(in), "\u2554\u2550\u00E9 a\u263A\u25CB|\r\n\fend");
  EXPECT_EQ(printer_text(""), "");
  EXPECT_EQ(printer_text(std::string(3, '\0')), "");
}

TEST(PrinterCommand, FirstWordIsTheProgram) {
  EXPECT_EQ(command_program("lp -d office"), "lp");
  EXPECT_EQ(command_program("  cat >> /tmp/x"), "cat");
  EXPECT_EQ(command_program("cat>>/tmp/x"), "cat");
  EXPECT_EQ(command_program("/usr/bin/lpr"), "/usr/bin/lpr");
  EXPECT_EQ(command_program(""), "");
}

TEST_F(PrinterDestinationTest, ProgramLookupAlongPathAndByPath) {
  const std::string tool = dir + "/mylp";
  std::ofstream(tool) << "#!/bin/sh\n";
  ::chmod(tool.c_str(), 0755);
  const std::string plain = dir + "/notexec";
  std::ofstream(plain) << "x";
  EXPECT_TRUE(program_exists("mylp", "/nonexistent:" + dir));
  EXPECT_FALSE(program_exists("mylp", "/nonexistent"));
  EXPECT_TRUE(program_exists(tool, ""));
  EXPECT_FALSE(program_exists(plain, ""));
  EXPECT_FALSE(program_exists("notexec", dir));
  EXPECT_FALSE(program_exists(dir, ""));  // a directory
  EXPECT_FALSE(program_exists("", dir));
}

TEST_F(PrinterDestinationTest, FileCollectsJobsAppended) {
  const std::string path = dir + "/print.txt";
  PrinterDestination printer(path);
  EXPECT_FALSE(printer.is_pipe());
  EXPECT_EQ(printer.status(), kReady);
  EXPECT_FALSE(fs::exists(path)) << "the status check must not create the file";

  EXPECT_TRUE(printer.write("one\xC4"));
  EXPECT_TRUE(printer.write("\r\n\f"));
  printer.end_job();
  EXPECT_TRUE(printer.write("two\n"));
  printer.end_job();
  printer.end_job();  // no job open: nothing happens
  EXPECT_EQ(read("print.txt"), "one\u2500\r\n\ftwo\n");
  EXPECT_EQ(printer.status(), kReady);
}

TEST_F(PrinterDestinationTest, UnwritableFileIsNotReady) {
  const struct {
    std::string path;
  } cases[] = {{dir + "/missing/print.txt"}, {dir}, {""}};
  for (const auto& c : cases) {
    PrinterDestination printer(c.path);
    EXPECT_EQ(printer.status(), kNotReady) << c.path;
    EXPECT_FALSE(printer.write("x")) << c.path;
  }
  if (::geteuid() != 0) {
    const std::string locked = dir + "/locked.txt";
    std::ofstream(locked) << "";
    ::chmod(locked.c_str(), 0444);
    PrinterDestination printer(locked);
    EXPECT_EQ(printer.status(), kNotReady);
  }
}

TEST_F(PrinterDestinationTest, PipeSendsEachJobToTheCommand) {
  const std::string out = dir + "/piped.txt";
  PrinterDestination printer("|cat >> " + out);
  EXPECT_TRUE(printer.is_pipe());
  EXPECT_EQ(printer.status(), kReady);
  EXPECT_TRUE(printer.write("page \xB3 1\f"));
  printer.end_job();
  EXPECT_EQ(read("piped.txt"), "page \u2502 1\f");
  EXPECT_TRUE(printer.write("page 2\f"));
  printer.end_job();
  EXPECT_EQ(read("piped.txt"), "page \u2502 1\fpage 2\f");
}

TEST_F(PrinterDestinationTest, PipeToMissingProgramIsNotReady) {
  PrinterDestination printer("|no-such-printer-program-here -x");
  EXPECT_EQ(printer.status(), kNotReady);
}

TEST_F(PrinterDestinationTest, PipeThatStopsReadingGivesWriteError) {
  PrinterDestination printer("|true");
  ::signal(SIGPIPE, SIG_IGN);
  bool failed = false;
  const std::string block(65536, 'x');
  for (int i = 0; i < 64 && !failed; ++i) failed = !printer.write(block);
  EXPECT_TRUE(failed);
  printer.end_job();
}

TEST_F(PrinterDestinationTest, DefaultIsLpWhenFoundOtherwiseNone) {
  const char* saved = std::getenv("PATH");
  const std::string old_path = saved != nullptr ? saved : "";
  const std::string lp = dir + "/lp";
  std::ofstream(lp) << "#!/bin/sh\ncat >/dev/null\n";
  ::chmod(lp.c_str(), 0755);

  ::setenv("PATH", dir.c_str(), 1);
  {
    PrinterDestination printer("");
    EXPECT_TRUE(printer.is_pipe());
    EXPECT_EQ(printer.target(), "lp");
    EXPECT_EQ(printer.status(), kReady);
  }
  ::setenv("PATH", "/nonexistent", 1);
  {
    PrinterDestination printer("");
    EXPECT_EQ(printer.target(), "");
    EXPECT_EQ(printer.status(), kNotReady);
    EXPECT_FALSE(printer.write("x"));
  }
  ::setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace fiscora::platform
