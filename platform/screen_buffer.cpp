/*
 * Keeps the screen as a grid of cells and draws text into it through a window. Text passes from
 * write to put_char, which turns the window-relative position into screen coordinates, and on to
 * set_cell, which drops cells off the screen. The generation count rises only when a cell or the
 * cursor's visibility really changes, so drawing the same text again leaves it alone.
 */
#include "platform/screen_buffer.h"

#include <algorithm>

namespace fiscora::platform {

namespace {
const Cell kBlank{};
}

ScreenBuffer::ScreenBuffer() { cells_.fill(Cell{}); }

void ScreenBuffer::set_window(int top, int left, int bottom, int right) {
  top = std::clamp(top, 1, kScreenRows);
  // The clamped top is the lower limit here, so the window keeps at least one row: top 30 and
  // bottom 10 both become 25.
  bottom = std::clamp(bottom, top, kScreenRows);
  left = std::clamp(left, 1, kScreenCols);
  right = std::clamp(right, left, kScreenCols);
  window_ = Window{top, left, bottom, right};
  row_ = 1;
  col_ = 1;
}

void ScreenBuffer::clear_window() {
  for (int r = window_.top; r <= window_.bottom; ++r)
    for (int c = window_.left; c <= window_.right; ++c) set_cell(r, c, Cell{' ', fg_, bg_});
  row_ = 1;
  col_ = 1;
}

void ScreenBuffer::go_to(int row, int col) {
  const int height = window_.bottom - window_.top + 1;
  const int width = window_.right - window_.left + 1;
  // A position outside the window is ignored, as a text console does.
  if (row < 1 || row > height || col < 1 || col > width) return;
  row_ = row;
  col_ = col;
}

void ScreenBuffer::put_char(uint8_t ch) {
  const int width = window_.right - window_.left + 1;
  const int height = window_.bottom - window_.top + 1;
  // The position may rest one past the right edge, so wrapping waits for the next character: in an
  // 80-column window the 81st starts a new line. On the last row it returns to column 1 of that
  // row, without scrolling.
  if (col_ > width) {
    if (!wrap_) return;
    col_ = 1;
    if (row_ < height) ++row_;
  }
  set_cell(window_.top + row_ - 1, window_.left + col_ - 1, Cell{ch, fg_, bg_});
  ++col_;
}

void ScreenBuffer::write(std::string_view text) {
  for (char ch : text) put_char(static_cast<uint8_t>(ch));
}

bool ScreenBuffer::set_cursor_visible(bool on) {
  const bool before = cursor_visible_;
  if (before != on) ++generation_;
  cursor_visible_ = on;
  return before;
}

void ScreenBuffer::set_cursor_shape(int start_line, int end_line) {
  cursor_start_ = start_line;
  cursor_end_ = end_line;
}

const Cell& ScreenBuffer::at(int row, int col) const {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return kBlank;
  return cells_[static_cast<size_t>((row - 1) * kScreenCols + (col - 1))];
}

void ScreenBuffer::set_cell(int row, int col, Cell cell) {
  if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) return;
  Cell& target = cells_[static_cast<size_t>((row - 1) * kScreenCols + (col - 1))];
  if (target == cell) return;
  target = cell;
  ++generation_;
}

std::string ScreenBuffer::row_text(int row) const {
  std::string text(kScreenCols, ' ');
  for (int c = 1; c <= kScreenCols; ++c) text[static_cast<size_t>(c - 1)] = static_cast<char>(at(row, c).ch);
  return text;
}

}  // namespace fiscora::platform
