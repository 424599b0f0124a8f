// The bytes that bring an ANSI terminal (cursor addressing "ESC [ r ; c H")
// from what it shows to what the screen buffer holds. It keeps its own copy
// of the terminal's cells, colours and cursor, so that it sends only the
// cells that changed, colours and attributes only where they change (and
// never a reset at the end that the next frame would undo), and moves a
// block of rows with the terminal's scrolling region when the screen moved
// by one line. Pure: the terminal's control strings come in TerminalCodes;
// the bytes go to the caller.
#pragma once

#include <array>
#include <string>

#include "platform/screen_buffer.h"
#include "platform/terminal/cell_style.h"
#include "platform/terminal/screen_diff.h"

namespace fiscora::platform::terminal {

// The terminal's control strings (terminfo), ready to send.
struct TerminalCodes {
  std::array<std::string, 16> foreground;  // by curses colour number
  std::array<std::string, 8> background;
  std::string reset;  // all attributes off (sgr0)
  std::string bold;
  std::string reverse;
  std::string underline;
  std::string clear;  // clears the screen, cursor to the top left
  std::string cursor_hide;
  std::string cursor_show;
  // Scrolling: a region "ESC [ top ; bottom r" is set and its text moved a
  // line up with scroll_forward or down with scroll_reverse: anywhere in
  // the region when scroll_anywhere is set, else with the cursor on the
  // region's bottom or top row. Empty strings: no scrolling, the rows are
  // sent again.
  bool scroll_region = false;
  std::string scroll_forward;
  std::string scroll_reverse;
  bool scroll_anywhere = false;
  // Lines that come in by scrolling are cleared in the current background
  // colour (back colour erase); otherwise in the terminal's default.
  bool back_colour_erase = false;
};

// Where the cursor should be and whether it shows; 1-based screen cells.
struct CursorWanted {
  bool visible = false;
  int row = 1;
  int col = 1;
};

class ScreenWriter {
 public:
  ScreenWriter(TerminalCodes codes, ColourDepth depth);

  // The terminal's content is unknown (start, resize, redraw on request):
  // the next frame clears it and sends every cell and the cursor's state.
  void forget();
  void set_depth(ColourDepth depth);
  // The rows of the buffer the terminal shows (from the top); a terminal
  // one row short shows all but the last.
  void set_rows(int rows);

  // Appends the bytes that make the terminal show `wanted` and the cursor.
  void frame(const ScreenBuffer& wanted, const CursorWanted& cursor, std::string& out);

  // Appends the bytes that clear the terminal in its normal colours, and
  // those of one line of plain UTF-8 text at the 0-based (row, col): the
  // size notice. The screen's content is unknown after that.
  void clear_for_text(std::string& out);
  void text_at(int row, int col, const std::string& text, std::string& out);

  // Appends the bytes that leave the terminal in its normal attributes,
  // before it is given back or something else writes to it.
  void normal_attributes(std::string& out);

 private:
  // The terminal's current attributes and colours; -1: not known.
  struct Look {
    int fg = -1;
    int bg = -1;
    int attributes = -1;  // bit 0 bold, bit 1 reverse, bit 2 underline
    // The screen buffer's background of the cells last written, which a
    // line that scrolls in takes with back colour erase.
    int buffer_bg = -1;
  };
  // The terminal shows the wanted cell already.
  bool same(const Cell& shown, const Cell& wanted) const;
  // The row's cells differ from what the terminal was last sent.
  bool row_changed(const ScreenBuffer& wanted, int row) const;
  void scroll_if_moved(const ScreenBuffer& wanted, std::string& out);
  void scroll_rows(int top, int bottom, int by, std::string& out);
  void move_to(int row, int col, std::string& out);
  void set_look(const Cell& cell, std::string& out);
  void put_cell(const Cell& cell, std::string& out);

  TerminalCodes codes_;
  ColourDepth depth_;
  int rows_ = kScreenRows;
  CellGrid shown_{};
  bool cleared_ = false;  // false: the next frame clears the terminal first
  Look look_;
  // The terminal's cursor; row 0 when it is not known (after a scroll, or
  // after the last column of a row, where terminals differ).
  int row_ = 0;
  int col_ = 0;
  int cursor_visible_ = -1;  // -1 unknown
};

}  // namespace fiscora::platform::terminal
