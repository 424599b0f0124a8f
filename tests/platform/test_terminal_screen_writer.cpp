// The screen writer against a small model of an ANSI terminal: whatever
// the screen buffer goes through, the terminal ends up showing it, and the
// bytes stay few — no colour or attribute sent again that is in effect, no
// reset at the end of a frame, a moved block of rows scrolled rather than
// sent again.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/screen_writer.h"

namespace fiscora::platform::terminal {
namespace {

// `anywhere` picks how scrolling is coded: CSI S and T work wherever the cursor stands, while a
// line feed or ESC M scrolls only from the bottom or top row of the region, so the writer has to
// move there first. `bce` tells the writer whether erased cells take the current background; the
// model terminal must be given the same value or the two disagree about scrolled-in rows.
TerminalCodes test_codes(bool anywhere, bool bce) {
  TerminalCodes codes;
  for (int i = 0; i < 16; ++i) codes.foreground[static_cast<size_t>(i)] = "\x1b[38;5;" + std::to_string(i) + "m";
  for (int i = 0; i < 8; ++i) codes.background[static_cast<size_t>(i)] = "\x1b[48;5;" + std::to_string(i) + "m";
  codes.reset = "\x1b[m";
  codes.bold = "\x1b[1m";
  codes.reverse = "\x1b[7m";
  codes.underline = "\x1b[4m";
  codes.clear = "\x1b[H\x1b[2J";
  codes.cursor_hide = "\x1b[?25l";
  codes.cursor_show = "\x1b[?25h";
  codes.scroll_region = true;
  codes.scroll_forward = anywhere ? "\x1b[1S" : "\n";
  codes.scroll_reverse = anywhere ? "\x1b[1T" : "\x1bM";
  codes.scroll_anywhere = anywhere;
  codes.back_colour_erase = bce;
  return codes;
}

// What an ANSI terminal shows after the sequences the writer uses. Colours
// are curses numbers, -1 the terminal's default; attributes as bits 1 bold,
// 2 reverse, 4 underline.
struct ModelTerminal {
  struct Shown {
    char32_t ch = U' ';
    int fg = -1;
    int bg = -1;
    int attributes = 0;
  };
  std::vector<Shown> cells = std::vector<Shown>(kScreenRows * kScreenCols);
  int rows = kScreenRows;  // the terminal's height
  int row = 1, col = 1, top = 1, bottom = kScreenRows;
  int fg = -1, bg = -1, attributes = 0;
  bool cursor_visible = true;
  bool bce = false;
  std::string error;

  Shown& at(int r, int c) { return cells[static_cast<size_t>((r - 1) * kScreenCols + (c - 1))]; }
  // Erased cells lose foreground and attributes; the background stays only with bce. A writer that
  // assumes the wrong one leaves cells that shows() reports with a wrong bg.
  Shown erased() const { return Shown{U' ', -1, bce ? bg : -1, 0}; }
  void scroll(int by) {  // by > 0: text up
    for (int i = 0; i < std::abs(by); ++i) {
      if (by > 0) {
        // Each row copies the one below it, starting at the top, so a row is read before it is
        // overwritten; scrolling down has to start at the bottom for the same reason. Rows outside
        // top to bottom stay untouched.
        for (int r = top; r < bottom; ++r)
          for (int c = 1; c <= kScreenCols; ++c) at(r, c) = at(r + 1, c);
        for (int c = 1; c <= kScreenCols; ++c) at(bottom, c) = erased();
      } else {
        for (int r = bottom; r > top; --r)
          for (int c = 1; c <= kScreenCols; ++c) at(r, c) = at(r - 1, c);
        for (int c = 1; c <= kScreenCols; ++c) at(top, c) = erased();
      }
    }
  }
  // Attributes can only be added one by one. Dropping a single one, such as bold, takes a full
  // reset, which loses both colours as well, so the writer has to send those again.
  void sgr(const std::vector<int>& p) {
    if (p.empty() || (p.size() == 1 && p[0] == 0)) {
      fg = bg = -1;
      attributes = 0;
    } else if (p.size() == 3 && p[0] == 38) {
      fg = p[2];
    } else if (p.size() == 3 && p[0] == 48) {
      bg = p[2];
    } else if (p.size() == 1 && (p[0] == 1 || p[0] == 7 || p[0] == 4)) {
      attributes |= p[0] == 1 ? 1 : p[0] == 7 ? 2 : 4;
    } else {
      error = "unknown SGR";
    }
  }
  // Cursor, region and colours carry over from call to call, so frames must be fed in the order
  // they were written. The first sequence the model can't follow sets error and stops it for good.
  void feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size() && error.empty()) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == '\r') {
        col = 1;
        ++i;
      } else if (b == '\n') {
        // A line feed scrolls only on the region's bottom row; elsewhere it moves down, at most to
        // the terminal's last row. The column stays as it is.
        if (row == bottom) scroll(1);
        else if (row < rows) ++row;
        ++i;
      } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
        if (row == top) scroll(-1);
        else if (row > 1) --row;
        i += 2;
      } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        const bool private_mode = j < bytes.size() && bytes[j] == '?';
        if (private_mode) ++j;
        std::vector<int> p;
        std::string number;
        while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
          if (bytes[j] == ';') {
            p.push_back(number.empty() ? 0 : std::stoi(number));
            number.clear();
          } else {
            number += bytes[j];
          }
          ++j;
        }
        // After a semicolon an empty last parameter counts as 0, while a bare CSI m leaves the
        // list empty, which sgr() takes as a reset.
        if (!number.empty() || !p.empty()) p.push_back(number.empty() ? 0 : std::stoi(number));
        if (j >= bytes.size()) {
          error = "cut sequence";
          return;
        }
        const char final_byte = bytes[j];
        // A missing or zero parameter takes the fallback: CSI r without numbers gives top 1 and
        // bottom rows, the whole screen again.
        const auto arg = [&](size_t k, int fallback) { return k < p.size() && p[k] != 0 ? p[k] : fallback; };
        if (private_mode) {
          if (final_byte == 'l' || final_byte == 'h') cursor_visible = final_byte == 'h';
        } else if (final_byte == 'H') {
          row = std::min(arg(0, 1), rows);
          col = std::min(arg(1, 1), kScreenCols);
        } else if (final_byte == 'C') {
          col = std::min(col + arg(0, 1), kScreenCols);
        } else if (final_byte == 'J') {
          for (auto& cell : cells) cell = Shown{U' ', -1, bce ? bg : -1, 0};
        } else if (final_byte == 'r') {
          top = arg(0, 1);
          bottom = std::min(arg(1, rows), rows);
          // Setting the region sends the cursor home, so the writer can't count on the position it
          // had before.
          row = col = 1;
        } else if (final_byte == 'S' || final_byte == 'T') {
          scroll(final_byte == 'S' ? arg(0, 1) : -arg(0, 1));
        } else if (final_byte == 'm') {
          sgr(p);
        } else {
          error = std::string("unknown sequence ") + final_byte;
        }
        i = j + 1;
      } else {
        // One UTF-8 character.
        char32_t c = b;
        // The lead byte tells how many bytes follow and supplies the top bits; each further byte
        // adds six. E2 96 88 starts as 2, becomes 0x96 and ends as 0x2588, the full block.
        int extra = b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra > 0) c = b & (extra == 2 ? 0x0F : 0x1F);
        for (++i; extra > 0 && i < bytes.size(); --extra, ++i) c = (c << 6) | (bytes[i] & 0x3F);
        // Writing column 80 leaves col at 81. A carriage return or a cursor move resolves that,
        // but a further character here is an error.
        if (col > kScreenCols) {
          error = "text past the last column would wrap";
          return;
        }
        at(row, col) = Shown{c, fg, bg, attributes};
        ++col;  // at 81: the pending wrap
      }
    }
  }
};

// The terminal shows the buffer: every cell's character, and its colours
// and attributes as the buffer's colours map to them (the text colour of a
// blank that scrolled in is the terminal's default, which cannot be seen).
::testing::AssertionResult shows(ModelTerminal& term, const ScreenBuffer& buffer, ColourDepth depth) {
  if (!term.error.empty()) return ::testing::AssertionFailure() << term.error;
  // Only rows the terminal has are compared; a shorter terminal can't show the buffer's last row.
  for (int r = 1; r <= term.rows; ++r)
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell& cell = buffer.at(r, c);
      // Bytes 0 and 255 look like a space, so the terminal must hold U+0020 for them. cell_style()
      // has to be told as well, or monochrome would expect an underline on blue blanks.
      const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
      const CellStyle style = cell_style(cell.fg, cell.bg, blank, depth);
      const ModelTerminal::Shown& shown = term.at(r, c);
      const char32_t ch = blank ? U' ' : cp437_to_unicode(cell.ch);
      const int attributes = (style.bold ? 1 : 0) | (style.reverse ? 2 : 0) | (style.underline ? 4 : 0);
      bool right = shown.ch == ch && shown.attributes == attributes;
      if (depth == ColourDepth::kMono) {
        right = right && shown.fg == -1 && shown.bg == -1;
      } else {
        right = right && shown.bg == style.bg && (shown.fg == style.fg || (blank && shown.fg == -1));
      }
      if (!right)
        return ::testing::AssertionFailure() << "cell " << r << "," << c << " shows " << static_cast<int>(shown.ch)
                                             << " fg " << shown.fg << " bg " << shown.bg << " attributes "
                                             << shown.attributes << "; wanted " << static_cast<int>(cell.ch) << " fg "
                                             << style.fg << " bg " << style.bg << " attributes " << attributes;
    }
  return ::testing::AssertionSuccess();
}

// One kind of terminal: anywhere and bce go into test_codes(), and rows below kScreenRows
// describes a terminal that lacks the bottom of the buffer.
struct WriterCase {
  const char* name;
  ColourDepth depth;
  bool anywhere;
  bool bce;
  int rows = kScreenRows;
};

// A screen like the form viewer's: a frame, a window of text lines on light
// grey with a few highlighted words, a scroll bar.
void draw_form(ScreenBuffer& buffer, int top, int thumb) {
  buffer.set_full_window();
  buffer.set_background(6);
  buffer.set_text_color(0);
  buffer.clear_window();
  for (int r = 3; r <= 23; ++r) {
    buffer.set_cell(r, 1, Cell{186, 0, 7});
    buffer.set_cell(r, 80, Cell{static_cast<uint8_t>(r == thumb ? 219 : 176), 0, 7});
    buffer.set_background(7);
    buffer.set_text_color(0);
    buffer.go_to(r, 3);
    const int line = top + r - 3;
    std::string text = "Line " + std::to_string(line) + std::string(static_cast<size_t>(line % 7) * 5, '-') + " of the form";
    text.resize(76, line % 4 == 0 ? ' ' : '.');
    buffer.write(text);
    if (line % 3 == 0) {
      buffer.set_text_color(1);
      buffer.go_to(r, 40);
      buffer.write("1,234.00");
    }
  }
}

class ScreenWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ScreenWriterTest, TheTerminalShowsTheBufferThroughEveryChange) {
  const WriterCase& c = GetParam();
  // One writer and one model live through all the steps. A frame builds on what earlier frames
  // left on the terminal, so a wrong belief of the writer about it can surface many steps later.
  ScreenWriter writer(test_codes(c.anywhere, c.bce), c.depth);
  writer.set_rows(c.rows);
  ModelTerminal term;
  term.bce = c.bce;
  term.rows = term.bottom = c.rows;
  ScreenBuffer buffer;
  std::string out;
  // The fixed seed makes the run repeatable: mt19937 yields the same numbers everywhere, so the
  // step named in a failure can be reached again.
  std::mt19937 random(7);
  int form_top = 0;
  const auto frame = [&] {
    out.clear();
    writer.frame(buffer, CursorWanted{true, buffer.cursor_screen_row(), buffer.cursor_screen_col()}, out);
    term.feed(out);
  };
  frame();
  ASSERT_TRUE(shows(term, buffer, c.depth));
  for (int step = 0; step < 300; ++step) {
    const int kind = static_cast<int>(random() % 4);
    if (kind == 0) {
      // Scattered cells in scattered colours, the last column included.
      for (int n = 0; n < 12; ++n) {
        const int r = static_cast<int>(random() % kScreenRows) + 1;
        const int col = static_cast<int>(random() % kScreenCols) + 1;
        buffer.set_cell(r, col,
                        Cell{static_cast<uint8_t>(random() % 4 == 0 ? ' ' : 32 + random() % 224),
                             static_cast<uint8_t>(random() % 16), static_cast<uint8_t>(random() % 8)});
      }
    } else if (kind == 1) {
      // A block of rows moved by a line, as a scroll does.
      const int top = static_cast<int>(random() % 10) + 1;
      // Blocks have 6 to 15 rows and reach row 24 at most, which is the last row of the terminal
      // in the one_row_short case.
      const int bottom = top + 5 + static_cast<int>(random() % 10);
      const bool up = random() % 2 == 0;
      // Rows are taken from a copy, since a move down would otherwise read rows it has just
      // overwritten. The one row with no source inside the block gets a letter pattern, like a new
      // line coming in.
      ScreenBuffer before = buffer;
      for (int r = top; r <= bottom; ++r)
        for (int col = 1; col <= kScreenCols; ++col) {
          const int from = up ? r + 1 : r - 1;
          if (from >= top && from <= bottom) buffer.set_cell(r, col, before.at(from, col));
          else buffer.set_cell(r, col, Cell{static_cast<uint8_t>('a' + col % 26), 0, 7});
        }
    } else if (kind == 2) {
      // The form a line further down or up, now and then a page.
      form_top = std::max(0, form_top + (random() % 5 == 0 ? 21 : random() % 2 == 0 ? 1 : -1));
      draw_form(buffer, form_top, 3 + form_top / 20);
    } else {
      buffer.set_full_window();
      buffer.set_text_color(static_cast<int>(random() % 16));
      buffer.go_to(static_cast<int>(random() % kScreenRows) + 1, static_cast<int>(random() % 70) + 1);
      buffer.write("typed");
    }
    frame();
    ASSERT_TRUE(shows(term, buffer, c.depth)) << "step " << step << " kind " << kind;
    if (step % 50 == 49) {
      // Buffer and model stay as they are here; only the writer's knowledge of the terminal goes.
      // The frame it then sends from scratch must leave the same picture.
      writer.forget();
      frame();
      ASSERT_TRUE(shows(term, buffer, c.depth)) << "after forgetting, step " << step;
    }
  }
}

// Each name becomes part of a test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Terminals, ScreenWriterTest,
                         ::testing::Values(WriterCase{"colour16_anywhere_bce", ColourDepth::k16, true, true},
                                           WriterCase{"colour16_at_edge", ColourDepth::k16, false, false},
                                           WriterCase{"colour8_bce", ColourDepth::k8, false, true},
                                           WriterCase{"mono", ColourDepth::kMono, true, true},
                                           WriterCase{"one_row_short", ColourDepth::k16, false, true, kScreenRows - 1}),
                         [](const ::testing::TestParamInfo<WriterCase>& param) { return std::string(param.param.name); });

// The writer is kept between calls, so frame() returns what it costs to get from the previous
// frame to the present buffer. A test first draws a frame whose bytes it ignores, then looks at
// the next ones.
struct ScreenWriterBytes : ::testing::Test {
  ScreenWriter writer{test_codes(true, true), ColourDepth::k16};
  ScreenBuffer buffer;
  std::string out;
  std::string frame(CursorWanted cursor = {}) {
    out.clear();
    writer.frame(buffer, cursor, out);
    return out;
  }
};

TEST_F(ScreenWriterBytes, ATypedCharacterCostsTheCharacterAndNoColourOrReset) {
  buffer.set_background(7);
  buffer.set_text_color(1);
  buffer.clear_window();
  buffer.go_to(8, 20);
  buffer.write("Max");
  frame(CursorWanted{true, 8, 23});
  EXPECT_EQ(frame(CursorWanted{true, 8, 23}), "");  // nothing changed: nothing sent
  buffer.write("i");
  // The cursor stands where the character goes and moves on with it.
  EXPECT_EQ(frame(CursorWanted{true, 8, 24}), "i");
  buffer.go_to(9, 1);
  buffer.set_text_color(15);
  buffer.write("x");
  // CR LF reaches (9, 1) in two bytes where a cursor address takes six. Only the foreground is
  // sent, as background 7 is still in effect, and the cursor then returns to the wanted cell.
  EXPECT_EQ(frame(CursorWanted{true, 8, 24}), "\r\n\x1b[38;5;15mx\x1b[8;24H");
}

// Whatever had the terminal meanwhile (the shell after Ctrl+Z, curses
// hiding the cursor on the way back) may have left the cursor hidden: after
// forget() the wanted cursor is sent again, shown or hidden.
TEST_F(ScreenWriterBytes, AfterForgettingTheCursorIsSentAgain) {
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "shown" : "hidden");
    ScreenWriter fresh(test_codes(true, true), ColourDepth::k16);
    ModelTerminal term;
    const CursorWanted cursor{visible, 8, 24};
    out.clear();
    fresh.frame(buffer, cursor, out);
    term.feed(out);
    ASSERT_EQ(term.cursor_visible, visible);
    // Only the model hears this. The writer still takes its own cursor setting to be in effect
    // and, without forget(), would have no reason to send it again.
    term.feed(visible ? "\x1b[?25l" : "\x1b[?25h");  // another program's doing
    fresh.forget();
    out.clear();
    fresh.frame(buffer, cursor, out);
    term.feed(out);
    EXPECT_EQ(term.cursor_visible, visible);
  }
}

TEST_F(ScreenWriterBytes, AOneLineScrollMovesTheRowsAndSendsTheNewLine) {
  // The same screens also go through a writer that can't use scroll regions; its byte count is the
  // yardstick for the scrolling one.
  TerminalCodes no_region = test_codes(true, true);
  no_region.scroll_region = false;
  ScreenWriter plain(no_region, ColourDepth::k16);
  std::string plain_out;
  const auto both = [&](int top) {
    draw_form(buffer, top, 3);
    plain_out.clear();
    plain.frame(buffer, CursorWanted{}, plain_out);
    return frame();
  };
  both(0);
  const std::string down = both(1);
  // The region is set to rows 3 to 23, the text window, moved up by one line and then reset to the
  // full screen.
  EXPECT_NE(down.find("\x1b[3;23r\x1b[1S\x1b[r"), std::string::npos) << down;
  // The new last line and the thumb cell, nothing of the 20 moved lines.
  EXPECT_EQ(down.find("Line 5"), std::string::npos);
  EXPECT_NE(down.find("Line 21"), std::string::npos);
  EXPECT_LT(down.size() * 4, plain_out.size());

  const std::string up = both(0);
  EXPECT_NE(up.find("\x1b[3;23r\x1b[1T\x1b[r"), std::string::npos) << up;
  EXPECT_EQ(up.find("Line 5"), std::string::npos);
  EXPECT_NE(up.find("Line 0"), std::string::npos);
  EXPECT_LT(up.size() * 4, plain_out.size());
}

}  // namespace
}  // namespace fiscora::platform::terminal
