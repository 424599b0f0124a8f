#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/cp437.h"

namespace fiscora::platform::terminal {

namespace {

constexpr int kBold = 1;
constexpr int kReverse = 2;
constexpr int kUnderline = 4;
// Unchanged cells of the same look as the text before them are sent again
// rather than jumped over when there are at most this many: a cursor move
// costs more.
constexpr int kBridge = 3;
// A row counts as moved by a line when at most this many of its cells
// differ from the neighbouring row shown (the scroll bar's thumb, say).
constexpr int kMovedSlack = 4;
// Rows that a scroll must save from being sent again before it is used.
constexpr int kRowsWorthAScroll = 3;

bool blank(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// The text colour of the blanks of a line that scrolled in: the terminal's
// default, which no buffer cell has (colours are 0..15).
constexpr uint8_t kErasedText = 0xFE;

size_t index(int row, int col) { return static_cast<size_t>((row - 1) * kScreenCols + (col - 1)); }

void append_number(int n, std::string& out) { out += std::to_string(n); }

void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int attributes_of(const CellStyle& style) {
  return (style.bold ? kBold : 0) | (style.reverse ? kReverse : 0) | (style.underline ? kUnderline : 0);
}

}  // namespace

ScreenWriter::ScreenWriter(TerminalCodes codes, ColourDepth depth) : codes_(std::move(codes)), depth_(depth) {
  invalidate(shown_);
}

void ScreenWriter::forget() {
  cleared_ = false;
  invalidate(shown_);
  // Whoever had the terminal may have shown or hidden the cursor.
  cursor_visible_ = -1;
}

void ScreenWriter::set_depth(ColourDepth depth) {
  if (depth == depth_) return;
  depth_ = depth;
  look_ = Look{};
  forget();
}

void ScreenWriter::set_rows(int rows) {
  rows = std::clamp(rows, 1, kScreenRows);
  if (rows == rows_) return;
  rows_ = rows;
  forget();
}

bool ScreenWriter::row_changed(const ScreenBuffer& wanted, int row) const {
  return std::memcmp(&shown_[index(row, 1)], wanted.row_cells(row), sizeof(Cell) * kScreenCols) != 0;
}

bool ScreenWriter::same(const Cell& shown, const Cell& wanted) const {
  if (shown == wanted) return true;
  // A blank of a line that scrolled in shows only its background.
  return shown.fg == kErasedText && blank(wanted.ch) && shown.bg == wanted.bg;
}

void ScreenWriter::move_to(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  if (row_ != 0 && row == row_ && col > col_) {
    out += "\x1b[";
    if (col - col_ > 1) append_number(col - col_, out);
    out += 'C';
  } else if (row_ != 0 && row == row_ + 1 && row <= rows_ && col == 1) {
    out += "\r\n";
  } else {
    out += "\x1b[";
    append_number(row, out);
    if (col != 1) {
      out += ';';
      append_number(col, out);
    }
    out += 'H';
  }
  row_ = row;
  col_ = col;
}

void ScreenWriter::set_look(const Cell& cell, std::string& out) {
  const CellStyle style = cell_style(cell.fg, cell.bg, blank(cell.ch), depth_);
  const int attributes = attributes_of(style);
  if (look_.attributes != attributes) {
    // Attributes are switched off only all together, colours with them.
    if (look_.attributes != 0) {
      out += codes_.reset;
      look_.fg = look_.bg = -1;
      if (depth_ == ColourDepth::kMono) look_.fg = look_.bg = 0;
    }
    if ((attributes & kBold) != 0) out += codes_.bold;
    if ((attributes & kReverse) != 0) out += codes_.reverse;
    if ((attributes & kUnderline) != 0) out += codes_.underline;
    look_.attributes = attributes;
  }
  if (depth_ != ColourDepth::kMono) {
    if (look_.fg != style.fg) out += codes_.foreground[static_cast<size_t>(style.fg & 15)];
    if (look_.bg != style.bg) out += codes_.background[static_cast<size_t>(style.bg & 7)];
    look_.fg = style.fg;
    look_.bg = style.bg;
  }
  look_.buffer_bg = cell.bg;
}

void ScreenWriter::put_cell(const Cell& cell, std::string& out) {
  set_look(cell, out);
  append_utf8(blank(cell.ch) ? U' ' : cp437_to_unicode(cell.ch), out);
  shown_[index(row_, col_)] = cell;
  // After the last column terminals differ in where the cursor is.
  if (++col_ > kScreenCols) row_ = 0;
}

void ScreenWriter::scroll_rows(int top, int bottom, int by, std::string& out) {
  out += "\x1b[";
  append_number(top, out);
  out += ';';
  append_number(bottom, out);
  out += 'r';
  row_ = 0;
  const int incoming = by > 0 ? bottom : top;
  if (!codes_.scroll_anywhere) move_to(incoming, 1, out);
  out += by > 0 ? codes_.scroll_forward : codes_.scroll_reverse;
  out += "\x1b[r";
  row_ = 0;
  if (by > 0) {
    for (int r = top; r < bottom; ++r)
      for (int c = 1; c <= kScreenCols; ++c) shown_[index(r, c)] = shown_[index(r + 1, c)];
  } else {
    for (int r = bottom; r > top; --r)
      for (int c = 1; c <= kScreenCols; ++c) shown_[index(r, c)] = shown_[index(r - 1, c)];
  }
  const bool known = codes_.back_colour_erase && depth_ != ColourDepth::kMono && look_.buffer_bg >= 0;
  for (int c = 1; c <= kScreenCols; ++c) {
    Cell& cell = shown_[index(incoming, c)];
    cell = known ? Cell{' ', kErasedText, static_cast<uint8_t>(look_.buffer_bg)} : Cell{0, 0xFF, 0xFF};
  }
}

void ScreenWriter::scroll_if_moved(const ScreenBuffer& wanted, std::string& out) {
  if (!codes_.scroll_region || codes_.scroll_forward.empty() || codes_.scroll_reverse.empty()) return;
  for (const int by : {1, -1}) {
    // Rows r whose wanted cells are the shown row r + by: the longest
    // stretch of them (rows the same either way may lie within) that moves
    // enough rows.
    int best_first = 0;
    int best_last = -1;
    int best_moved = 0;
    int first = 0;
    int moved = 0;
    for (int r = 1; r <= rows_ + 1; ++r) {
      const int from = r + by;
      bool fits = false;
      bool moves = false;
      if (r <= rows_ && from >= 1 && from <= rows_) {
        int moved_same = 0;
        int staying_same = 0;
        const Cell* cells = wanted.row_cells(r);
        const Cell* moved_row = &shown_[index(from, 1)];
        const Cell* staying_row = &shown_[index(r, 1)];
        for (int c = 0; c < kScreenCols; ++c) {
          if (same(moved_row[c], cells[c])) ++moved_same;
          if (same(staying_row[c], cells[c])) ++staying_same;
        }
        // Rows that look alike either way may lie within the stretch.
        moves = moved_same >= kScreenCols - kMovedSlack && moved_same > staying_same;
        fits = moved_same >= kScreenCols - kMovedSlack && moved_same >= staying_same;
      }
      if (fits) {
        if (first == 0 && moves) first = r;
        if (first != 0 && moves) {
          ++moved;
          if (moved > best_moved) {
            best_moved = moved;
            best_first = first;
            best_last = r;
          }
        }
      } else {
        first = 0;
        moved = 0;
      }
    }
    if (best_moved < kRowsWorthAScroll) continue;
    // Moving up by one: rows first..last take the rows below them, and the
    // row after last comes in; moving down, the row before first does.
    const int top = by > 0 ? best_first : best_first - 1;
    const int bottom = by > 0 ? best_last + 1 : best_last;
    const int incoming = by > 0 ? bottom : top;
    // The line that comes in is cleared in the current background: take
    // the one most of the blanks of the line wanted there have.
    if (depth_ != ColourDepth::kMono && codes_.back_colour_erase) {
      std::array<int, 256> count{};
      const Cell* most = nullptr;
      for (int c = 1; c <= kScreenCols; ++c) {
        const Cell& cell = wanted.at(incoming, c);
        if (!blank(cell.ch)) continue;
        ++count[cell.bg];
        if (most == nullptr || count[cell.bg] > count[most->bg]) most = &cell;
      }
      if (most != nullptr) set_look(Cell{' ', most->fg, most->bg}, out);
    }
    scroll_rows(top, bottom, by, out);
    return;
  }
}

void ScreenWriter::frame(const ScreenBuffer& wanted, const CursorWanted& cursor, std::string& out) {
  if (!cleared_) {
    out += codes_.reset;
    out += codes_.clear;
    look_ = Look{};
    look_.attributes = 0;
    if (depth_ == ColourDepth::kMono) look_.fg = look_.bg = 0;
    row_ = col_ = 1;
    invalidate(shown_);
    cleared_ = true;
  } else {
    // A scroll is looked for only when enough rows changed.
    int changed = 0;
    for (int row = 1; row <= rows_; ++row) changed += row_changed(wanted, row) ? 1 : 0;
    if (changed > kRowsWorthAScroll) scroll_if_moved(wanted, out);
  }
  for (int row = 1; row <= rows_; ++row) {
    if (!row_changed(wanted, row)) continue;
    const Cell* cells = wanted.row_cells(row);
    Cell* shown = &shown_[index(row, 1)];
    int col = 1;
    while (col <= kScreenCols) {
      if (same(shown[col - 1], cells[col - 1])) {
        // A blank that scrolled in looks as wanted: it counts as sent.
        shown[col - 1] = cells[col - 1];
        ++col;
        continue;
      }
      move_to(row, col, out);
      put_cell(cells[col - 1], out);
      ++col;
      // Bridge short stretches of unchanged cells that need no new look.
      for (;;) {
        int next = col;
        while (next <= kScreenCols && next - col <= kBridge && same(shown[next - 1], cells[next - 1])) ++next;
        if (next > kScreenCols || next == col || next - col > kBridge) break;
        bool plain = true;
        for (int c = col; c < next && plain; ++c) {
          const CellStyle style = cell_style(cells[c - 1].fg, cells[c - 1].bg, blank(cells[c - 1].ch), depth_);
          plain = attributes_of(style) == look_.attributes &&
                  (depth_ == ColourDepth::kMono || (style.fg == look_.fg && style.bg == look_.bg));
        }
        if (!plain) break;
        for (; col < next; ++col) put_cell(cells[col - 1], out);
        if (col > kScreenCols) break;
        if (!same(shown[col - 1], cells[col - 1])) {
          put_cell(cells[col - 1], out);
          ++col;
        }
      }
    }
  }
  if (cursor.visible) move_to(cursor.row, cursor.col, out);
  const int visible = cursor.visible ? 1 : 0;
  if (visible != cursor_visible_) out += visible ? codes_.cursor_show : codes_.cursor_hide;
  cursor_visible_ = visible;
}

void ScreenWriter::clear_for_text(std::string& out) {
  out += codes_.reset;
  out += codes_.clear;
  look_ = Look{};
  look_.attributes = 0;
  row_ = col_ = 1;
  if (cursor_visible_ != 0) out += codes_.cursor_hide;
  cursor_visible_ = 0;
  forget();
}

void ScreenWriter::text_at(int row, int col, const std::string& text, std::string& out) {
  out += "\x1b[";
  append_number(row + 1, out);
  out += ';';
  append_number(col + 1, out);
  out += 'H';
  out += text;
  row_ = 0;
}

void ScreenWriter::normal_attributes(std::string& out) {
  out += codes_.reset;
  look_ = Look{};
  look_.attributes = 0;
}

}  // namespace fiscora::platform::terminal
