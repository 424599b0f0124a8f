/*
 * Turns the outcome of the last print job into one line of text, shows it on the message line and
 * waits for a key. print_job_message builds the text and cuts its variable part to the room
 * between the fixed start and end. report_print_job draws it in the standard window, then restores
 * the caller's window and position.
 */
#include "screen/print_job_report.h"

#include <string_view>

#include "screen/drawing.h"

namespace fiscora::screen {

namespace {

constexpr int kMessageLineWidth = 74;
constexpr std::string_view kWrittenStart = " *** Printed to ";
constexpr std::string_view kFailedStart = " *** Not printed: ";
constexpr std::string_view kEnd = ", press a key *** ";
constexpr std::string_view kCut = "...";

std::string shown(std::string_view text) {
  std::string out(text);
  // One byte becomes one character, so the length that fitted() worked out still holds.
  for (char& c : out)
    if (c < 32 || c > 126) c = '?';
  return out;
}

// `text` in at most `room` characters; for a path its file name first,
// then its end.
std::string fitted(std::string_view text, size_t room, bool path) {
  if (text.size() <= room) return shown(text);
  if (path) {
    const size_t slash = text.rfind('/');
    if (slash != std::string_view::npos) text.remove_prefix(slash + 1);
    if (text.size() <= room) return shown(text);
    // With a room of 40, a longer file name becomes "..." and its last 37 characters, which keeps
    // the extension in sight.
    return shown(kCut) + shown(text.substr(text.size() - (room - kCut.size())));
  }
  return shown(text.substr(0, room - kCut.size())) + shown(kCut);
}

}  // namespace

std::string print_job_message(const platform::PrintJobOutcome& outcome) {
  // A file name decides the case: when both fields are filled, the error is not shown.
  const bool written = !outcome.file.empty();
  if (!written && outcome.error.empty()) return {};
  const std::string_view start = written ? kWrittenStart : kFailedStart;
  // A written file gets 74 - 16 - 18 = 40 characters, a failure reason 38.
  const size_t room = kMessageLineWidth - start.size() - kEnd.size();
  return std::string(start) + fitted(written ? outcome.file : outcome.error, room, written) + std::string(kEnd);
}

bool report_print_job(Toolkit& tk) {
  const std::string message = print_job_message(tk.console.printer_job_outcome());
  if (message.empty()) return false;
  auto& scr = tk.screen();
  const platform::Window window = scr.window();
  const int row = scr.row();
  const int col = scr.col();
  set_standard_window(tk);
  clear_line(tk, kMessageRow, kMessageLineWidth);
  message_line(tk, kMessageRow, message);
  // A function or cursor key comes as 0 and its scan code: one key.
  if (tk.console.read_char() == 0) (void)tk.console.read_char();
  clear_line(tk, kMessageRow, kMessageLineWidth);
  scr.set_window(window.top, window.left, window.bottom, window.right);
  scr.go_to(row, col);
  return true;
}

}  // namespace fiscora::screen
