#include "screen/printer_check.h"

#include <cstdlib>
#include <string>

#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/passing_message.h"

namespace fiscora::screen {

namespace {
// The pause before every status query, so that a printer that has just
// been switched on gets a moment to report itself.
constexpr int kPauseMs = 5;
constexpr int kMessageLineWidth = 74;
// The widest text the message line shows.
constexpr size_t kMessageRoom = 76;

constexpr std::string_view kNotReadyStart = " Printer not on line: ";
constexpr std::string_view kNotReadyEnd = ". Key when ready, Esc to cancel ";
constexpr std::string_view kFailedStart = " *** Print failed";
constexpr std::string_view kPrintedStart = " *** Printed to ";
constexpr std::string_view kMessageEnd = " *** ";
constexpr std::string_view kCut = "...";

std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c < 32 || c > 126) c = '?';
  return out;
}

// Shows `text` on the message line and waits for one key; the message
// line is cleared again. The key read.
int message_until_key(Toolkit& tk, std::string_view text) {
  platform::Console& con = tk.console;
  clear_line(tk, kMessageRow, kMessageLineWidth);
  message_line(tk, kMessageRow, text);
  int ch = con.read_char();
  // A function or cursor key comes as 0 and its scan code: one key.
  if (ch == 0) (void)con.read_char();
  clear_line(tk, kMessageRow, kMessageLineWidth);
  return ch;
}
}  // namespace

std::string printer_not_ready_message(std::string_view problem) {
  if (problem.empty()) return kPrinterNotReadyMessage;
  const size_t room = kMessageRoom - kNotReadyStart.size() - kNotReadyEnd.size();
  return std::string(kNotReadyStart) + shown(problem.substr(0, room)) + std::string(kNotReadyEnd);
}

std::string printed_to_message(std::string_view file, std::string_view home) {
  std::string path(file);
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  if (home.size() > 1 && path.size() > home.size() + 1 && path.compare(0, home.size(), home) == 0 &&
      path[home.size()] == '/')
    path = "~" + path.substr(home.size());
  std::string_view name = path;
  const size_t room = kMessageLineWidth - kPrintedStart.size() - kMessageEnd.size();
  if (name.size() > room) {
    const size_t slash = name.rfind('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  }
  const std::string text =
      name.size() <= room ? shown(name) : shown(kCut) + shown(name.substr(name.size() - (room - kCut.size())));
  return std::string(kPrintedStart) + text + std::string(kMessageEnd);
}

std::string print_failed_message(const platform::PrintOutcome& outcome) {
  std::string head(kFailedStart);
  const int status = outcome.exit_status;
  if (status > 128) {
    head += ", signal " + std::to_string(status - 128);
  } else if (status >= 0) {
    head += ", status " + std::to_string(status);
  }
  std::string reason = outcome.reason;
  if (reason.empty() && status < 0) reason = "no reason given";
  if (reason.empty()) return head + std::string(kMessageEnd);
  head += ": ";
  const size_t room = kMessageRoom - head.size() - kMessageEnd.size();
  if (reason.size() > room) reason.resize(room);
  return head + reason + std::string(kMessageEnd);
}

int printer_check(Toolkit& tk) {
  platform::Console& con = tk.console;
  for (;;) {
    con.pause_ms(kPauseMs);
    if (printer_ready(con.printer_status())) return 0;

    auto& scr = tk.screen();
    const platform::Window window = scr.window();
    const int row = scr.row();
    const int col = scr.col();
    set_standard_window(tk);
    const int ch = message_until_key(tk, printer_not_ready_message(con.printer_problem()));
    // Without any printer the user needs to know how to set one up.
    if (ch == kKeyEscape && con.printer_missing()) (void)message_until_key(tk, kNoPrinterHint);
    scr.set_window(window.top, window.left, window.bottom, window.right);
    scr.go_to(row, col);
    if (ch == kKeyEscape) return -1;
  }
}

bool end_print_job(Toolkit& tk, std::string_view help_line) {
  const platform::PrintOutcome outcome = tk.console.printer_end_job();
  std::string message;
  if (outcome.cancelled) {
    // The right button's press that cancelled is spent on the job.
    mouse_state_seen(tk);
    message = kPrintCancelledMessage;
  } else if (outcome.failed) {
    message = print_failed_message(outcome);
  } else {
    switch (outcome.printed_to) {
      case platform::PrintedTo::kFile: {
        const char* home = std::getenv("HOME");
        message = printed_to_message(outcome.file, home != nullptr ? home : "");
        break;
      }
      case platform::PrintedTo::kLp: message = " *** Sent to lp *** "; break;
      case platform::PrintedTo::kCommand: message = " *** Sent to the print command *** "; break;
      case platform::PrintedTo::kUnknown: return true;
    }
  }
  show_until_key(tk, message, help_line);
  return false;
}

}  // namespace fiscora::screen
