/*
 * Puts short texts on the message line and later gives the line back, keeping the standing
 * message's state in tk.passing. A message gives way in one of two forms: the help text stored in
 * `then` is drawn, or the cells saved in `covered` return. Text is drawn through on_message_line,
 * so the caller's window, position, colours and cursor survive. The tick ends a message on a key
 * or at its deadline, and a line input can end it directly.
 */
#include "screen/passing_message.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "screen/drawing.h"

namespace fiscora::screen {

namespace {

constexpr int kMessageLineWidth = 74;

// Draws on the message line and leaves the drawing state as it was.
template <typename Draw>
void on_message_line(Toolkit& tk, Draw draw) {
  auto& scr = tk.screen();
  const platform::Window window = scr.window();
  const int row = scr.row();
  const int col = scr.col();
  const int fg = scr.text_color();
  const int bg = scr.background();
  const int16_t current = tk.drawing.current_text_colour;
  const bool cursor = scr.cursor_visible();
  set_standard_window(tk);
  draw();
  // The window goes back before the position, because go_to counts from the window's corner.
  scr.set_window(window.top, window.left, window.bottom, window.right);
  scr.go_to(row, col);
  scr.set_text_color(fg);
  scr.set_background(bg);
  tk.drawing.current_text_colour = current;
  scr.set_cursor_visible(cursor);
}

}  // namespace

void show_until_key(Toolkit& tk, std::string_view text, std::string_view then_text, int timeout_ms) {
  PassingMessage& m = tk.passing;
  m.active = true;
  m.restore_covered = false;
  m.outlives_typing = false;
  // With now_ms at 10000 and a timeout of 3000 the deadline is 13000; 0 stands for no deadline.
  m.until_ms = timeout_ms > 0 ? tk.console.now_ms() + static_cast<uint64_t>(timeout_ms) : 0;
  // NULs first and at most 79 characters copied, so `then` stays terminated.
  m.then.fill('\0');
  if (!then_text.empty()) std::memcpy(m.then.data(), then_text.data(), std::min(then_text.size(), m.then.size() - 1));
  on_message_line(tk, [&] {
    clear_line(tk, kMessageRow, kMessageLineWidth);
    message_line(tk, kMessageRow, text.substr(0, std::min<size_t>(text.size(), 76)));
  });
}

void show_over_until_key(Toolkit& tk, std::string_view text) {
  PassingMessage& m = tk.passing;
  // Over a passing message, what that one covered is what comes back.
  if (!(m.active && m.restore_covered)) {
    const platform::Cell* row = tk.screen().row_cells(kMessageScreenRow);
    std::copy(row, row + platform::kScreenCols, m.covered.begin());
  }
  const bool had_then = m.active && !m.restore_covered;
  // Copied out because show_until_key clears m.then before it reads the text it is given.
  const std::array<char, 80> then = m.then;
  show_until_key(tk, text, had_then ? std::string_view(then.data()) : std::string_view());
  // Set only now, since show_until_key resets it. A message that replaced one with a `then` text
  // keeps that text as its ending instead.
  m.restore_covered = !had_then;
  const platform::Cell* row = tk.screen().row_cells(kMessageScreenRow);
  std::copy(row, row + platform::kScreenCols, m.drawn.begin());
}

void show_above_message_line(Toolkit& tk, std::string_view text) {
  on_message_line(tk, [&] {
    clear_line(tk, kMessageRow - 1, kMessageLineWidth);
    message_line(tk, kMessageRow - 1, text);
  });
}

std::string stand_in_note(Toolkit& tk) {
  std::string stand_in;
  if (!tk.console.last_key_stood_in(stand_in)) return "";
  return stand_in.empty() ? std::string(kCannotStoreMessage) : " That character is kept as " + stand_in + " ";
}

namespace {
bool tell_stand_in_over(Toolkit& tk) {
  const std::string note = stand_in_note(tk);
  if (note.empty()) return false;
  show_over_until_key(tk, note);
  return true;
}
}  // namespace

void tell_stand_in(Toolkit& tk) {
  // The flag follows the call because showing a message clears it.
  if (tell_stand_in_over(tk)) tk.passing.outlives_typing = true;
}

void end_passing_message(Toolkit& tk) {
  PassingMessage& m = tk.passing;
  if (!m.active) return;
  m.active = false;
  if (m.restore_covered) {
    m.restore_covered = false;
    const platform::Cell* row = tk.screen().row_cells(kMessageScreenRow);
    // A row that no longer matches the snapshot holds newer text, which the old cells would wipe
    // out.
    if (!std::equal(m.drawn.begin(), m.drawn.end(), row)) return;
    for (int c = 1; c <= platform::kScreenCols; ++c)
      tk.screen().set_cell(kMessageScreenRow, c, m.covered[static_cast<size_t>(c - 1)]);
    return;
  }
  on_message_line(tk, [&] {
    clear_line(tk, kMessageRow, kMessageLineWidth);
    if (m.then[0] != '\0') message_line(tk, kMessageRow, m.then.data());
  });
}

void passing_message_tick(Toolkit& tk, bool key_arrived) {
  const PassingMessage& m = tk.passing;
  if (!m.active) return;
  if (key_arrived || (m.until_ms != 0 && tk.console.now_ms() >= m.until_ms)) end_passing_message(tk);
}

}  // namespace fiscora::screen
