// Helpers for checking the in-memory screen in tests.
#pragma once

#include <string>
#include <vector>

#include "platform/memory_console.h"

namespace fiscora::testing {

// Text of screen row `row` from column `col` (1-based), `length` cells.
inline std::string screen_text(const platform::MemoryConsole& con, int row, int col, int length) {
  return con.text_at(row, col, length);
}

// True when every cell of the run has the given colours.
inline bool colours_are(const platform::MemoryConsole& con, int row, int col, int length, int fg, int bg) {
  for (int c = col; c < col + length; ++c) {
    const platform::Cell& cell = con.screen().at(row, c);
    if (cell.fg != fg || cell.bg != bg) return false;
  }
  return true;
}

inline bool background_is(const platform::MemoryConsole& con, int row, int col, int length, int bg) {
  for (int c = col; c < col + length; ++c)
    if (con.screen().at(row, c).bg != bg) return false;
  return true;
}

// Every cell of the screen and the text cursor: to find a screen as it was
// after a window over it closed.
struct ScreenState {
  std::vector<platform::Cell> cells;
  int cursor_row = 0;
  int cursor_col = 0;
  bool cursor_visible = false;
  friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

inline ScreenState screen_state(const platform::MemoryConsole& con) {
  ScreenState state;
  for (int r = 1; r <= platform::kScreenRows; ++r)
    for (int c = 1; c <= platform::kScreenCols; ++c) state.cells.push_back(con.screen().at(r, c));
  state.cursor_row = con.screen().cursor_screen_row();
  state.cursor_col = con.screen().cursor_screen_col();
  state.cursor_visible = con.screen().cursor_visible();
  return state;
}

// The rows of the screen, one text per row, for looking up what a window shows.
inline std::string screen_rows(const platform::MemoryConsole& con) {
  std::string text;
  for (int r = 1; r <= platform::kScreenRows; ++r) text += con.text_at(r, 1, platform::kScreenCols) + "\n";
  return text;
}

}  // namespace fiscora::testing
