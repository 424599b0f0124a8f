#include "screen/line_input.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/passing_message.h"

namespace fiscora::screen {

namespace {
constexpr int kMaxLine = kLineBufferBytes - 1;

char upper(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// An input on the message line itself (the file name prompt) cannot show
// the note about a stand-in there: it stands on the row above while the
// input lasts, and what it covered comes back at the end.
class NoteAbove {
 public:
  explicit NoteAbove(Toolkit& tk) : tk_(tk) {}

  void end() {
    if (!shown_) return;
    shown_ = false;
    for (int c = 1; c <= platform::kScreenCols; ++c)
      tk_.screen().set_cell(kRow, c, covered_[static_cast<size_t>(c - 1)]);
  }

  void after_key() {
    const std::string note = stand_in_note(tk_);
    if (note.empty()) return;
    if (!shown_) {
      const platform::Cell* row = tk_.screen().row_cells(kRow);
      std::copy(row, row + platform::kScreenCols, covered_.begin());
      shown_ = true;
    }
    show_above_message_line(tk_, note);
  }

 private:
  static constexpr int kRow = kMessageScreenRow - 1;
  Toolkit& tk_;
  bool shown_ = false;
  std::array<platform::Cell, platform::kScreenCols> covered_{};
};
}  // namespace

const char* line_input(Toolkit& tk, std::string_view prompt, int row, int first_col, int end_col,
                       bool discard_waiting) {
  auto& scr = tk.screen();
  auto& buffer = tk.line_buffer;
  buffer.fill('\0');
  scr.set_window(row, first_col, row, std::max(first_col, end_col - 1));
  scr.clear_window();
  scr.set_wrap(false);
  scr.go_to(1, 1);
  scr.write(prompt.substr(0, std::min<size_t>(prompt.size(), kMaxLine)));
  scr.set_cursor_visible(true);
  const int start = scr.col();
  // What was typed before the prompt appeared is not part of the answer.
  if (discard_waiting) tk.console.discard_input(true);

  const int limit = std::min(end_col - first_col, kMaxLine);
  int i = 0;
  NoteAbove note_above(tk);
  for (;;) {
    const int ch = tk.console.read_char();
    if (!tk.passing.outlives_typing) end_passing_message(tk);
    // A character the code page lacks came as its stand-in (or as a key
    // that adds nothing): the message line says so while the input lasts.
    if (row != kMessageScreenRow) {
      tell_stand_in(tk);
    } else {
      note_above.after_key();
    }
    if (ch == 0) {
      // A function or cursor key: its scan code follows and adds nothing.
      (void)tk.console.read_char();
      continue;
    }
    if (ch == kKeyEscape) {
      buffer.fill('\0');
      buffer[0] = static_cast<char>(kKeyEscape);
      break;
    }
    if (ch == kKeyEnter) {
      buffer[static_cast<size_t>(i)] = '\0';
      break;
    }
    if (ch == kKeyBackspace) {
      if (i > 0) {
        --i;
        buffer[static_cast<size_t>(i)] = '\0';
        if (start + i <= scr.window().right - scr.window().left + 1) {
          scr.go_to(1, start + i);
          scr.put_char(' ');
          scr.go_to(1, start + i);
        }
      }
      continue;
    }
    // Other control characters never become part of a text.
    if (ch < 32 || ch == 127) continue;
    if (i >= limit) continue;
    buffer[static_cast<size_t>(i)] = static_cast<char>(ch);
    ++i;
    scr.go_to(1, start);
    scr.write(std::string_view(buffer.data(), static_cast<size_t>(i)));
  }
  // A note on what was typed stands as long as the input did.
  if (tk.passing.outlives_typing) end_passing_message(tk);
  note_above.end();
  scr.set_cursor_visible(false);
  set_standard_window(tk);
  return buffer.data();
}

char yes_no_prompt(Toolkit& tk, int row, int col, char c0, char c1, char c2, bool escape_answers) {
  auto& scr = tk.screen();
  scr.set_text_color(15);
  scr.go_to(row, col);
  scr.set_cursor_visible(true);
  pointer_show(tk);
  const char answers[3] = {c0, c1, c2};
  int choice = -1;
  while (choice < 0) {
    const int key = read_key_code(tk);
    if (escape_answers && key == kKeyEscape) {
      pointer_hide(tk);
      scr.set_cursor_visible(false);
      scr.set_text_color(tk.drawing.current_text_colour);
      return static_cast<char>(kKeyEscape);
    }
    for (int n = 0; n < 3 && key != kKeyNone; ++n) {
      if (key == static_cast<unsigned char>(answers[n]) || key == static_cast<unsigned char>(upper(answers[n]))) {
        choice = n;
        break;
      }
    }
    if (choice >= 0) break;
    MouseEvent event;
    if (!mouse_poll(tk, event)) continue;
    if (event.buttons == 1) {
      const int wrow = event.row - 1;
      const int wcol = event.col - 2;
      if (wrow == row) {
        if (wcol == col - 6) choice = 0;
        else if (wcol == col - 5) choice = 1;
        else if (wcol == col - 4) choice = 2;
      }
    } else if (event.buttons == 2) {
      choice = 2;
    }
  }
  pointer_hide(tk);
  scr.set_cursor_visible(false);
  scr.set_text_color(tk.drawing.current_text_colour);
  return answers[choice];
}

}  // namespace fiscora::screen
