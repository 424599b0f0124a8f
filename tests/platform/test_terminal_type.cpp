#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace fiscora::platform::terminal
