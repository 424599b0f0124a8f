// The terminal console's mouse on a real terminal device: a child process
// runs the console on a pseudo-terminal of 80x25 cells, the test sends the
// terminal's SGR mouse reports for the corner cells, and the child tells
// what the mouse poll made of each. A cell conversion that is off by one
// in either direction shows at one of the edges.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/terminal/terminal_console.h"
#include "screen/input.h"
#include "screen/toolkit.h"

namespace fiscora::platform {
namespace {

struct Report {
  const char* bytes;  // what the terminal sends
  int col, row, buttons;  // what the mouse poll reports
};

// One change each, so that every report is one event of the poll.
constexpr Report kReports[] = {
    {"\x1b[<35;80;25M", 80, 25, 0},  // pointer moved to the bottom right cell
    {"\x1b[<0;80;25M", 80, 25, 1},   // left button pressed there
    {"\x1b[<32;1;25M", 1, 25, 1},    // dragged to the bottom left cell
    {"\x1b[<0;1;25m", 1, 25, 0},     // released
    {"\x1b[<35;1;1M", 1, 1, 0},      // moved to the top left cell
    {"\x1b[<2;80;1M", 80, 1, 2},     // right button pressed in the top right cell
    {"\x1b[<2;80;1m", 80, 1, 0},     // released
};

void write_text(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// The child: the console on the pseudo-terminal, one line per poll event.
[[noreturn]] void run_console(int result_fd) {
  ::alarm(20);  // never outlives a test that went wrong
  ::setenv("TERM", "xterm", 1);
  ::unsetenv("FISCORA_NO_MOUSE");
  TerminalConsole console;
  if (!console.ok()) {
    write_text(result_fd, "error " + console.error() + "\n");
    ::_exit(1);
  }
  screen::Toolkit tk{console};
  screen::MouseEvent event;
  screen::mouse_position(tk, event);  // sets the mouse up
  write_text(result_fd, tk.mouse.present ? "ready\n" : "error no mouse\n");
  for (size_t i = 0; i < std::size(kReports); ++i) {
    while (screen::mouse_poll(tk, event) == 0) console.key_waiting();
    write_text(result_fd, std::to_string(event.col) + " " + std::to_string(event.row) + " " +
                              std::to_string(event.buttons) + "\n");
  }
  console.restore();
  ::_exit(0);
}

// The test's side: the terminal end of the pseudo-terminal (whatever the
// console draws is read and dropped) and the child's result lines.
class ConsoleChild {
 public:
  ConsoleChild() {
    int results[2];
    if (::pipe(results) != 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::close(results[0]);
      run_console(results[1]);
    }
    ::close(results[1]);
    results_ = results[0];
  }
  ~ConsoleChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
    if (results_ >= 0) ::close(results_);
  }
  bool started() const { return pid_ > 0 && results_ >= 0; }

  void send(const char* bytes) { write_text(terminal_, bytes); }

  // The child's next line; "" when none came within two seconds.
  std::string next_line() {
    for (int waited = 0; waited < 200;) {
      const size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      pollfd fds[2] = {{results_, POLLIN, 0}, {terminal_, POLLIN, 0}};
      if (::poll(fds, 2, 10) <= 0) {
        ++waited;
        continue;
      }
      char buffer[4096];
      if ((fds[1].revents & POLLIN) != 0) {
        [[maybe_unused]] const ssize_t drained = ::read(terminal_, buffer, sizeof buffer);
      }
      if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
        const ssize_t n = ::read(results_, buffer, sizeof buffer);
        if (n <= 0) return "";
        pending_.append(buffer, static_cast<size_t>(n));
      }
    }
    return "";
  }

 private:
  pid_t pid_ = -1;
  int terminal_ = -1;
  int results_ = -1;
  std::string pending_;
};

TEST(TerminalMousePosition, CornerCellsReachTheMousePollAsThemselves) {
  ConsoleChild child;
  ASSERT_TRUE(child.started());
  ASSERT_EQ(child.next_line(), "ready");
  for (const Report& report : kReports) {
    SCOPED_TRACE(report.bytes + 1);
    child.send(report.bytes);
    const std::string expected = std::to_string(report.col) + " " + std::to_string(report.row) + " " +
                                 std::to_string(report.buttons);
    ASSERT_EQ(child.next_line(), expected) << "column row buttons";
  }
}

}  // namespace
}  // namespace fiscora::platform
