#include "screen/printer_check.h"

#include "screen/drawing.h"
#include "screen/input.h"

namespace fiscora::screen {

namespace {
// The pause before every status query, so that a printer that has just
// been switched on gets a moment to report itself.
constexpr int kPauseMs = 5;
constexpr int kMessageLineWidth = 74;
}  // namespace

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
    int ch = con.read_char();
    // A function or cursor key comes as 0 and its scan code: one key.
    if (ch == 0) (void)con.read_char();
    clear_line(tk, kMessageRow, kMessageLineWidth);
    scr.set_window(window.top, window.left, window.bottom, window.right);
    scr.go_to(row, col);
    if (ch == kKeyEscape) return -1;
  }
}

}  // namespace fiscora::screen
