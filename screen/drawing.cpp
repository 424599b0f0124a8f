/*
 * Draws text, frames and shadows by setting colours on the console screen, moving the text
 * position and writing. positioned_text takes its text colour from tk.drawing.current_text_colour
 * and leaves the background alone, so callers set both first. prepare_window stores the box that
 * shadowed_box later draws, and shadowed_box hands its colours to framed_box through the shared
 * menu style.
 */
#include "screen/drawing.h"

#include <algorithm>
#include <string>

namespace fiscora::screen {

namespace {
constexpr int kStandardWidth = 76;
constexpr int kMaxClear = 79;

// Integer division leaves an odd blank on the right: length 10 gives column 34, length 75 gives
// column 1. Length 79 would give 0, so max holds it at 1.
int centred_column(int length) { return std::max(1, (kStandardWidth - length) / 2 + 1); }
}  // namespace

void set_standard_window(Toolkit& tk) { tk.screen().set_window(2, 3, 24, 78); }

void set_full_window(Toolkit& tk) { tk.screen().set_full_window(); }

void positioned_text(Toolkit& tk, int row, int col, std::string_view text) {
  auto& scr = tk.screen();
  scr.set_text_color(tk.drawing.current_text_colour);
  scr.go_to(row, col);
  scr.write(text);
  scr.set_text_color(tk.drawing.current_text_colour);
}

// positioned_text reads the shared colour field, so the field is switched for the message and then
// set to 1, not to its former value. Text is cut to 76 characters before it is centred.
int message_line(Toolkit& tk, int row, std::string_view text) {
  const int length = static_cast<int>(std::min<size_t>(text.size(), kStandardWidth));
  tk.drawing.current_text_colour = 15;
  tk.screen().set_background(4);
  positioned_text(tk, row, centred_column(length), text.substr(0, static_cast<size_t>(length)));
  tk.drawing.current_text_colour = 1;
  tk.screen().set_text_color(1);
  tk.screen().set_background(7);
  return length;
}

int clear_line(Toolkit& tk, int row, int n) {
  const int count = std::clamp(n, 0, kMaxClear);
  auto& scr = tk.screen();
  scr.set_background(tk.drawing.window_background);
  scr.go_to(row, centred_column(count));
  scr.write(std::string(static_cast<size_t>(count), ' '));
  scr.set_text_color(1);
  scr.set_background(7);
  return n;
}

void prepare_window(Toolkit& tk, int border_colour, int background_colour, int top, int height, int left,
                    int width) {
  tk.screen().set_background(tk.drawing.window_background);
  tk.screen().clear_window();
  BoxDescriptor& box = tk.drawing.box;
  box.border_colour = static_cast<int16_t>(border_colour);
  box.background_colour = background_colour;
  box.top = static_cast<int16_t>(top);
  box.height = static_cast<int16_t>(height);
  box.left = static_cast<int16_t>(left);
  box.width = static_cast<int16_t>(width);
}

// height and width count the inside only: the frame takes height + 2 rows and width + 2 columns. A
// negative width counts as 0.
void framed_box(Toolkit& tk, int row, int col, int height, int width) {
  const MenuStyle& style = tk.drawing.menu;
  auto& scr = tk.screen();
  const auto line = [&](uint8_t left, uint8_t right) {
    std::string text(1, static_cast<char>(left));
    text.append(static_cast<size_t>(std::max(width, 0)), static_cast<char>(style.horizontal));
    text.push_back(static_cast<char>(right));
    scr.write(text);
  };
  scr.go_to(row, col);
  scr.set_text_color(style.frame_fg);
  scr.set_background(style.frame_bg);
  line(style.top_left, style.top_right);
  for (int i = 1; i <= height; ++i) {
    scr.go_to(row + i, col);
    scr.put_char(style.vertical);
    scr.set_text_color(style.normal_fg);
    scr.write(std::string(static_cast<size_t>(std::max(width, 0)), ' '));
    scr.set_text_color(style.frame_fg);
    scr.put_char(style.vertical);
  }
  scr.go_to(row + height + 1, col);
  line(style.bottom_left, style.bottom_right);
}

void shadowed_box(Toolkit& tk) {
  auto& scr = tk.screen();
  const BoxDescriptor box = tk.drawing.box;
  scr.set_background(tk.drawing.window_background);
  scr.clear_window();
  scr.set_cursor_visible(false);
  scr.set_wrap(false);
  scr.set_background(0);
  scr.set_text_color(8);
  // The shadow lies one cell outside the frame. With top 5, left 10, height 3 and width 20 the
  // frame fills rows 5 to 9 and columns 10 to 31; the shadow fills row 10 from column 11 to 32,
  // and column 32 from row 5 to 10.
  scr.go_to(box.top + box.height + 2, box.left + 1);
  scr.write(std::string(static_cast<size_t>(std::max(box.width + 2, 0)), ' '));
  for (int i = 0; i <= box.height + 2; ++i) {
    scr.go_to(box.top + i, box.left + box.width + 2);
    scr.put_char(' ');
  }
  tk.drawing.menu.frame_fg = box.border_colour;
  tk.drawing.menu.frame_bg = box.background_colour;
  tk.drawing.menu.normal_fg = 1;
  framed_box(tk, box.top, box.left, box.height, box.width);
}

void draw_logo(Toolkit& tk) {
  tk.drawing.current_text_colour = 3;
  tk.screen().set_background(6);
  positioned_text(tk, 2, 32, std::string(14, static_cast<char>(220)));
  positioned_text(tk, 3, 32, std::string(14, static_cast<char>(219)));
  positioned_text(tk, 4, 32, std::string(14, static_cast<char>(223)));
  tk.drawing.current_text_colour = 0;
  tk.screen().set_background(3);
  // Must follow the bar on row 3, which it overwrites. The ten letters take columns 34 to 43,
  // leaving two bar cells on each side.
  positioned_text(tk, 3, 34, "FISCORA 92");
}

void single_char(Toolkit& tk, uint8_t ch) { tk.screen().put_char(ch); }

}  // namespace fiscora::screen
