// Helpers for checking the in-memory screen in tests.
#pragma once

#include <string>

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

}  // namespace fiscora::testing
