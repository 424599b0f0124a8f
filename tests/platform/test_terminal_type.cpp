#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/terminal/terminal_type.h"

namespace fiscora::platform::terminal {
namespace {

TEST(TerminalType, TheMessageNamesTheValueAndWhatToTry) {
  struct Case {
    const char* term;
    bool known;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, false, "TERM is not set; try TERM=xterm-256color"},
      {"", false, "TERM is empty; try TERM=xterm-256color"},
      {"vt999", false, "the terminal type TERM=vt999 is not known; try TERM=xterm-256color"},
      {"dumb", true, "the terminal type TERM=dumb cannot place the cursor; try TERM=xterm-256color"},
      // Outside text: no control character reaches the error stream.
      {"x\x1b]0;t\x07", false, "the terminal type TERM=x?]0;t? is not known; try TERM=xterm-256color"},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_type_problem(c.term, c.known), c.expected);
  // A very long value is shortened.
  EXPECT_LT(terminal_type_problem(std::string(5000, 'a').c_str(), false).size(), 200u);
}

TEST(TerminalType, AShortageOfTheSystemsIsNamedInsteadOfTheType) {
  struct Case {
    const char* term;
    bool known;
    int shortage;
    const char* expected;
  };
  const Case cases[] = {
      {"tmux-256color", false, EMFILE, "the terminal cannot be set up: too many open files"},
      {"tmux-256color", false, ENFILE, "the terminal cannot be set up: too many open files in system"},
      {"tmux-256color", false, ENOMEM, "the terminal cannot be set up: cannot allocate memory"},
      {"vt999", false, 0, "the terminal type TERM=vt999 is not known; try TERM=xterm-256color"},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal_setup_problem(c.term, c.known, c.shortage), c.expected);
}

TEST(TerminalType, AShortageIsFoundWhenNoDescriptorIsLeft) {
  EXPECT_EQ(resource_shortage(EMFILE), EMFILE);
  EXPECT_EQ(resource_shortage(ENOMEM), ENOMEM);
  // A reason curses may leave behind that is no shortage, with descriptors to spare.
  EXPECT_EQ(resource_shortage(ENOENT), 0);
  EXPECT_EQ(resource_shortage(0), 0);
  // Every descriptor taken: the look finds the shortage whatever errno said.
  // Every descriptor taken (under a small limit): the look finds the
  // shortage whatever errno said.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit small = before;
  small.rlim_cur = std::min<rlim_t>(before.rlim_cur, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &small), 0);
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  const int shortage = resource_shortage(0);
  for (const int fd : taken) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(shortage, EMFILE);
  EXPECT_EQ(resource_shortage(0), 0);
}

TEST(TerminalType, SystemWordsStartLowerCase) {
  EXPECT_EQ(system_words(EMFILE), "too many open files");
  EXPECT_EQ(system_words(EACCES), "permission denied");
}

}  // namespace
}  // namespace fiscora::platform::terminal
