#include "screen/printer_check.h"

#include <array>

#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/passing_message.h"

#include <string>

namespace fiscora::screen {

namespace {
// The pause before every status query, so that a printer that has just
// been switched on gets a moment to report itself.
constexpr int kPauseMs = 5;
constexpr int kMessageLineWidth = 74;
// The screen row above the message line.
constexpr int kHintRow = 23;
// What fits of a reason between " *** Printing failed: " and " *** ".
constexpr size_t kReasonRoom = 76 - 27;

constexpr std::string_view kPrintedStart = " *** Printed to ";
constexpr std::string_view kPrintedEnd = " *** ";
constexpr std::string_view kCut = "...";

std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c < 32 || c > 126) c = '?';
  return out;
}
}  // namespace

std::string printed_to_message(std::string_view file) {
  const size_t room = kMessageLineWidth - kPrintedStart.size() - kPrintedEnd.size();
  if (file.size() > room) {
    const size_t slash = file.rfind('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  }
  const std::string name =
      file.size() <= room ? shown(file) : shown(kCut) + shown(file.substr(file.size() - (room - kCut.size())));
  return std::string(kPrintedStart) + name + std::string(kPrintedEnd);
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
    clear_line(tk, kMessageRow, kMessageLineWidth);
    message_line(tk, kMessageRow, kPrinterNotReadyMessage);
    // Without any printer the user needs to know how to set one up: a line
    // above the message says it, and what it covered comes back after.
    const bool hint = con.printer_missing();
    std::array<platform::Cell, platform::kScreenCols> covered{};
    if (hint) {
      for (int c = 1; c <= platform::kScreenCols; ++c) covered[static_cast<size_t>(c - 1)] = scr.at(kHintRow, c);
      message_line(tk, kMessageRow - 1, kNoPrinterHint);
    }
    int ch = con.read_char();
    // A function or cursor key comes as 0 and its scan code: one key.
    if (ch == 0) (void)con.read_char();
    if (hint)
      for (int c = 1; c <= platform::kScreenCols; ++c) scr.set_cell(kHintRow, c, covered[static_cast<size_t>(c - 1)]);
    clear_line(tk, kMessageRow, kMessageLineWidth);
    scr.set_window(window.top, window.left, window.bottom, window.right);
    scr.go_to(row, col);
    if (ch == kKeyEscape) return -1;
  }
}

bool end_print_job(Toolkit& tk, std::string_view help_line) {
  const platform::PrintOutcome outcome = tk.console.printer_end_job();
  if (!outcome.failed && !outcome.file.empty()) {
    show_until_key(tk, printed_to_message(outcome.file), help_line);
    return false;
  }
  if (!outcome.failed) return true;
  std::string reason = outcome.reason.empty() ? std::string("no reason given") : outcome.reason;
  if (reason.size() > kReasonRoom) reason.resize(kReasonRoom);
  show_until_key(tk, " *** Printing failed: " + reason + " *** ", help_line);
  return false;
}

}  // namespace fiscora::screen
