#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

TEST_F(PrinterDestinationTest, UnwritableFileIsNotReadyAndSaysWhy) {
  ::mkdir((dir + "/plain").c_str(), 0755);
  std::ofstream(dir + "/plain/file") << "";
  struct Case {
    std::string path;
    std::string problem;
  };
  std::vector<Case> cases = {
      {dir + "/missing/print.txt", "no such directory"},
      {dir + "/plain/file/print.txt", "no such directory"},  // a file where a directory should be
      {dir, "is a directory"},
      {dir + "/missing/return.pdf", "no such directory"},
  };
  if (::geteuid() != 0) {
    const std::string locked = dir + "/locked.txt";
    std::ofstream(locked) << "";
    ::chmod(locked.c_str(), 0444);
    ::mkdir((dir + "/shut").c_str(), 0555);
    cases.push_back({locked, "permission denied"});
    cases.push_back({dir + "/shut/print.txt", "permission denied"});
    cases.push_back({dir + "/shut/return.pdf", "permission denied"});
  }
  for (const auto& c : cases) {
    PrinterDestination printer(c.path);
    EXPECT_EQ(printer.status(), kNotReady) << c.path;
    EXPECT_EQ(printer.problem(), c.problem) << c.path;
    // A PDF is written when its job ends.
    (void)printer.write("x");
    EXPECT_TRUE(printer.end_job().failed) << c.path;
  }
  PrinterDestination fine(dir + "/print.txt");
  EXPECT_EQ(fine.status(), kReady);
  EXPECT_EQ(fine.problem(), "");
}

TEST_F(PrinterDestinationTest, AFileJobSaysWhichFileItWentTo) {
  PrinterDestination printer(dir + "/print.txt");
  EXPECT_TRUE(printer.write("x\n"));
  const PrintOutcome outcome = printer.end_job();
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(outcome.printed_to, PrintedTo::kFile);
  EXPECT_EQ(outcome.file, dir + "/print.txt");
  // A relative name is shown from the root, as it was reached.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  PrinterDestination relative("here.txt");
  EXPECT_TRUE(relative.write("x\n"));
  EXPECT_EQ(relative.end_job().file, dir + "/here.txt");
  fs::current_path(before);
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
    int status;
    std::string reason;
    std::string log;  // what the log holds afterwards
  } cases[] = {
      {"cat >/dev/null; echo request id is office-7", false, -1, "", "request id is office-7\n"},
      // The last line the command wrote to its standard error says why.
      {"cat >/dev/null; echo queued; echo 'lp: no such queue' >&2; echo 'lp: giving up' >&2; echo '  ' >&2; exit 1",
       true, 1, "lp: giving up", "queued\nlp: no such queue\nlp: giving up\n  \n"},
      {"cat >/dev/null; exit 3", true, 3, "", ""},
      {"cat >/dev/null; printf 'caf\\303\\251 \\342\\202\\254\\tx\\n' >&2; exit 2", true, 2, "caf\x82 ? x",
       "caf\u00e9 \u20ac\tx\n"},
      {"cat >/dev/null; kill -9 $$", true, 128 + 9, "", ""},
      // (A PATH of its own: a directory along the caller's that this user
      // may not search would make it "Permission denied".)
      {"PATH=/usr/bin:/bin no-such-printer-program-here", true, 127,
       "/bin/sh: 1: no-such-printer-program-here: not found",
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
    EXPECT_FALSE(outcome.cancelled) << c.command;
    EXPECT_EQ(outcome.exit_status, c.status) << c.command;
    EXPECT_EQ(outcome.reason, c.reason) << c.command;
    EXPECT_EQ(outcome.printed_to, c.failed ? PrintedTo::kUnknown : PrintedTo::kCommand) << c.command;
    EXPECT_EQ(read("print.log"), c.log) << c.command;
  }
  if (saved_path != nullptr) ::setenv("PATH", old_path.c_str(), 1); else ::unsetenv("PATH");
}

TEST_F(PrinterDestinationTest, AnyShellLinePrints) {
  // Assignments, builtins, exec and subshells: the line is the shell's.
  const std::string out = dir + "/out.txt";
  const std::string lines[] = {
      "LANG=C cat >" + out,
      "exec cat >" + out,
      "(cat >" + out + ")",
      "{ read -r first; printf '%s\\n' \"$first\"; } >" + out,
  };
  for (const std::string& line : lines) {
    fs::remove(out);
    PrinterDestination printer("|" + line);
    EXPECT_EQ(printer.status(), kReady) << line;
    EXPECT_EQ(printer.problem(), "") << line;
    EXPECT_TRUE(printer.write("page 1\n")) << line;
    const PrintOutcome outcome = printer.end_job();
    EXPECT_FALSE(outcome.failed) << line << ": " << outcome.reason;
    EXPECT_EQ(read("out.txt"), "page 1\n") << line;
  }
}

// The process id a command line wrote to `path`, once it is there.
pid_t written_pid(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    ::usleep(10000);
  }
  return 0;
}

// No live process is left in the process group the command led (what it
// started may take a moment to die of SIGKILL, and its remains are reaped
// by whoever adopts them, not by us).
bool group_gone(pid_t pgid) {
  for (int i = 0; i < 100; ++i) {
    bool alive = false;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::ifstream in(entry.path() / "stat");
      std::string stat;
      if (!std::getline(in, stat)) continue;
      // pid (comm) state ppid pgrp ...: the fields after the name's ")".
      std::istringstream fields(stat.substr(stat.rfind(')') + 1));
      char state = 0;
      long ppid = 0;
      long pgrp = 0;
      if (fields >> state >> ppid >> pgrp && pgrp == pgid && state != 'Z' && state != 'X') alive = true;
    }
    if (!alive) return true;
    ::usleep(10000);
  }
  return false;
}

TEST_F(PrinterDestinationTest, ACommandThatNeverEndsIsCancelledWithItsGroup) {
  struct Case {
    const char* label;
    std::string line;
    PrinterDestination::Wait answer;
    bool cancelled;
  };
  const std::string pid_file = dir + "/pid";
  const Case cases[] = {
      {"sleeping", "echo $$ >" + pid_file + "; sleep 40; true", PrinterDestination::Wait::kCancel, true},
      // SIGTERM is ignored by the command and what it started: SIGKILL
      // follows after the grace time.
      {"deaf to SIGTERM", "trap '' TERM; echo $$ >" + pid_file + "; sleep 40; true",
       PrinterDestination::Wait::kCancel, true},
      // The program is ending: the job is stopped at once, and it is no
      // cancellation of the user's.
      {"program ending", "trap '' TERM; echo $$ >" + pid_file + "; sleep 40; true", PrinterDestination::Wait::kStop,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(pid_file);
    PrinterDestination printer("|" + c.line);
    printer.set_log_path(dir + "/print.log");
    int looks = 0;
    printer.set_watch([&](int ms) {
      ::usleep(static_cast<useconds_t>(ms) * 1000);
      return ++looks < 5 ? PrinterDestination::Wait::kGoOn : c.answer;
    });
    ASSERT_TRUE(printer.write("page\f"));
    const pid_t pid = written_pid(pid_file);
    ASSERT_GT(pid, 0);
    const PrintOutcome outcome = printer.end_job();
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.cancelled, c.cancelled);
    EXPECT_TRUE(group_gone(pid));
  }
}

TEST_F(PrinterDestinationTest, ACommandThatStopsReadingCannotHoldTheProgram) {
  // More than a pipe holds, to a command that never reads: the write waits
  // with the watch, which cancels.
  PrinterDestination printer("|sleep 40");
  printer.set_log_path(dir + "/print.log");
  int looks = 0;
  printer.set_watch([&](int ms) {
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    return ++looks < 3 ? PrinterDestination::Wait::kGoOn : PrinterDestination::Wait::kCancel;
  });
  const std::string block(1 << 20, 'x');
  EXPECT_FALSE(printer.write(block));
  EXPECT_GE(looks, 3);
  const PrintOutcome outcome = printer.end_job();
  EXPECT_TRUE(outcome.cancelled);
  // The destination takes the next job as usual.
  PrinterDestination next("|cat >/dev/null");
  EXPECT_TRUE(next.write("x"));
  EXPECT_FALSE(next.end_job().failed);
}

// Stopped by the user between its lines: a command that prints only what
// it has whole (as lp spools the job first) prints nothing, and the job is
// cancelled; a file keeps the lines written so far.
TEST_F(PrinterDestinationTest, AJobStoppedBeforeItsEndIsCancelledAtTheCommand) {
  const std::string pid_file = dir + "/pid";
  PrinterDestination printer("|echo $$ >" + pid_file + "; cat >'" + dir + "/spool' && mv '" + dir + "/spool' '" +
                             dir + "/printed'");
  printer.set_log_path(dir + "/print.log");
  printer.set_watch([](int ms) {
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    return PrinterDestination::Wait::kGoOn;
  });
  ASSERT_TRUE(printer.write("first line\n"));
  const pid_t pid = written_pid(pid_file);
  ASSERT_GT(pid, 0);
  printer.cancel_job();
  const PrintOutcome outcome = printer.end_job();
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_TRUE(group_gone(pid));
  EXPECT_FALSE(fs::exists(dir + "/printed"));
  // The next job goes to the command as usual.
  ASSERT_TRUE(printer.write("whole\n"));
  EXPECT_FALSE(printer.end_job().failed);
  EXPECT_EQ(read("printed"), "whole\n");

  PrinterDestination file(dir + "/out.txt");
  ASSERT_TRUE(file.write("first line\n"));
  file.cancel_job();
  const PrintOutcome kept = file.end_job();
  EXPECT_FALSE(kept.cancelled);
  EXPECT_EQ(read("out.txt"), "first line\n");
}

TEST_F(PrinterDestinationTest, FinishStopsARunningCommand) {
  const std::string pid_file = dir + "/pid";
  pid_t pid = 0;
  {
    PrinterDestination printer("|trap '' TERM; echo $$ >" + pid_file + "; sleep 40; true");
    printer.set_log_path(dir + "/print.log");
    ASSERT_TRUE(printer.write("page\f"));
    pid = written_pid(pid_file);
    ASSERT_GT(pid, 0);
    printer.finish();
    EXPECT_TRUE(group_gone(pid));
  }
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
  std::ofstream(lp) << "#!/bin/sh\nexec /bin/cat >/dev/null\n";
  ::chmod(lp.c_str(), 0755);

  ::setenv("PATH", dir.c_str(), 1);
  {
    PrinterDestination printer("");
    EXPECT_TRUE(printer.is_pipe());
    EXPECT_FALSE(printer.missing());
    EXPECT_EQ(printer.target(), "lp");
    EXPECT_EQ(printer.status(), kReady);
    EXPECT_TRUE(printer.write("x"));
    EXPECT_EQ(printer.end_job().printed_to, PrintedTo::kLp);
  }
  ::setenv("PATH", "/nonexistent", 1);
  {
    PrinterDestination printer("");
    EXPECT_EQ(printer.target(), "");
    EXPECT_TRUE(printer.missing());
    EXPECT_EQ(printer.status(), kNotReady);
    EXPECT_EQ(printer.problem(), "no lp installed");
    EXPECT_FALSE(printer.write("x"));
  }
  ::setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
}  // namespace fiscora::platform
