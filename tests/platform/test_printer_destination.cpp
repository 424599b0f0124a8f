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
    std::string pattern = (fs::temp_directory_path() / "fiscora_printer_XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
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

TEST_F(PrinterDestinationTest, CommandOutputGoesToTheLogAndFailuresAreReported) {
  struct Case {
    std::string command;
    bool failed;
    std::string reason;
    std::string log;  // what the log holds afterwards
  } cases[] = {
      {"cat >/dev/null; echo request id is office-7", false, "", "request id is office-7\n"},
      {"cat >/dev/null; echo queued; echo '  ' >&2; echo 'lp: no such queue' >&2; echo more >&2; exit 1", true,
       "lp: no such queue", "queued\n  \nlp: no such queue\nmore\n"},
      {"cat >/dev/null; exit 3", true, "exit status 3", ""},
      {"cat >/dev/null; printf 'caf\\303\\251 \\342\\202\\254\\tx\\n' >&2; exit 2", true, "caf\x82 ? x",
       "caf\u00e9 \u20ac\tx\n"},
      {"cat >/dev/null; kill -9 $$", true, "ended by signal 9", ""},
      {"no-such-printer-program-here", true, "/bin/sh: 1: no-such-printer-program-here: not found",
       "/bin/sh: 1: no-such-printer-program-here: not found\n"},
  };
  // The shell says "Permission denied" for a missing program when PATH holds
  // a directory the user may not search (root's PATH under runuser).
  const char* saved_path = std::getenv("PATH");
  const std::string old_path = saved_path != nullptr ? saved_path : "";
  ::setenv("PATH", "/usr/bin:/bin", 1);
  for (const Case& c : cases) {
    const std::string log = dir + "/print.log";
    fs::remove(log);
    PrinterDestination printer("|" + c.command);
    printer.set_log_path(log);
    // A command that never reads may be gone before the job is written.
    const bool written = printer.write("page\f");
    if (c.command.rfind("cat", 0) == 0) {
      EXPECT_TRUE(written) << c.command;
    }
    const PrintOutcome outcome = printer.end_job();
    EXPECT_EQ(outcome.failed, c.failed) << c.command;
    EXPECT_EQ(outcome.reason, c.reason) << c.command;
    EXPECT_EQ(read("print.log"), c.log) << c.command;
  }
  if (saved_path != nullptr) ::setenv("PATH", old_path.c_str(), 1); else ::unsetenv("PATH");
}

TEST_F(PrinterDestinationTest, WithoutALogPathAJobMakesOneInTmpdirAndFinishRemovesIt) {
  const char* saved = std::getenv("TMPDIR");
  const std::string old_tmpdir = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", dir.c_str(), 1);
  std::string log;
  {
    PrinterDestination printer("|cat >/dev/null; echo done");
    EXPECT_TRUE(printer.log_path().empty());
    EXPECT_TRUE(printer.write("x"));
    EXPECT_FALSE(printer.end_job().failed);
    log = printer.log_path();
    ASSERT_EQ(log.rfind(dir + "/", 0), 0u) << log;
    EXPECT_EQ(read(log.substr(dir.size() + 1)), "done\n");
    printer.finish();
    EXPECT_FALSE(fs::exists(log));
  }
  if (saved != nullptr) ::setenv("TMPDIR", old_tmpdir.c_str(), 1); else ::unsetenv("TMPDIR");
}

TEST_F(PrinterDestinationTest, FileThatCannotBeOpenedIsAFailedJob) {
  PrinterDestination printer(dir + "/missing/print.txt");
  EXPECT_FALSE(printer.write("x"));
  const PrintOutcome outcome = printer.end_job();
  EXPECT_TRUE(outcome.failed);
  EXPECT_NE(outcome.reason.find("No such file"), std::string::npos) << outcome.reason;
  EXPECT_FALSE(printer.end_job().failed) << "no job is open any more";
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
  const PrintOutcome outcome = printer.end_job();
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.reason, "the print command did not take the whole job");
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
    EXPECT_FALSE(printer.missing());
    EXPECT_EQ(printer.target(), "lp");
    EXPECT_EQ(printer.status(), kReady);
  }
  ::setenv("PATH", "/nonexistent", 1);
  {
    PrinterDestination printer("");
    EXPECT_EQ(printer.target(), "");
    EXPECT_TRUE(printer.missing());
    EXPECT_EQ(printer.status(), kNotReady);
    EXPECT_FALSE(printer.write("x"));
  }
  ::setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace fiscora::platform
