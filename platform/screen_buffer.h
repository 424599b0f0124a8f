// The 80x25 text screen: a buffer of cells plus the console's drawing state
// (text window, colours, text position, wrapping, cursor). Both console
// implementations share it; the terminal one flushes it by difference.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fiscora::platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// One character cell: a code page 437 byte, text colour 0..15, background 0..7.
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Text window in screen coordinates, 1-based and inclusive.
struct Window {
  int top = 1;
  int left = 1;
  int bottom = kScreenRows;
  int right = kScreenCols;
};

class ScreenBuffer {
 public:
  ScreenBuffer();

  // Text window (screen coordinates); the text position moves to its top-left.
  void set_window(int top, int left, int bottom, int right);
  void set_full_window() { set_window(1, 1, kScreenRows, kScreenCols); }
  const Window& window() const { return window_; }

  // Blanks the text window with the current background; position to (1, 1).
  void clear_window();

  void set_text_color(int colour) { fg_ = static_cast<uint8_t>(colour & 15); }
  void set_background(int colour) { bg_ = static_cast<uint8_t>(colour & 7); }
  int text_color() const { return fg_; }
  int background() const { return bg_; }

  // Text position relative to the window, 1-based.
  void go_to(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }

  // Writes CP437 bytes at the text position and advances it. With wrapping
  // off (the only mode the program uses) text past the right edge is cut.
  void write(std::string_view text);
  void put_char(uint8_t ch);
  void set_wrap(bool on) { wrap_ = on; }

  // Returns the previous state.
  bool set_cursor_visible(bool on);
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_shape(int start_line, int end_line);

  // Screen cell at 1-based screen coordinates; out of range gives a blank.
  const Cell& at(int row, int col) const;
  // The kScreenCols cells of a row (1-based; the row is clamped).
  const Cell* row_cells(int row) const {
    row = row < 1 ? 1 : row > kScreenRows ? kScreenRows : row;
    return &cells_[static_cast<size_t>((row - 1) * kScreenCols)];
  }
  void set_cell(int row, int col, Cell cell);
  // Absolute screen position of the text cursor (1-based).
  int cursor_screen_row() const { return window_.top + row_ - 1; }
  int cursor_screen_col() const { return window_.left + col_ - 1; }

  // Counts every change; the terminal flushes when it moved.
  uint64_t generation() const { return generation_; }

  // The 80 CP437 bytes of a screen row (1-based).
  std::string row_text(int row) const;

 private:
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
  Window window_{};
  int row_ = 1;
  int col_ = 1;
  uint8_t fg_ = 7;
  uint8_t bg_ = 0;
  bool wrap_ = true;
  bool cursor_visible_ = true;
  int cursor_start_ = 6;
  int cursor_end_ = 7;
  uint64_t generation_ = 0;
};

}  // namespace fiscora::platform
