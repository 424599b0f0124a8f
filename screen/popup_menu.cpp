/*
 * Runs a framed menu as one modal loop: it measures the items into a MenuLayout, draws them, then
 * reads keys and, when no key is there, the mouse until an item is chosen. Arrow keys move the
 * highlight and wrap around, Enter takes the highlighted item, and a hot letter takes its item at
 * once. With the mouse, a press highlights and the release chooses, with tk.menu_press_flag
 * carrying the press from one report to the next. Colours come from tk.drawing.menu.
 */
#include "screen/popup_menu.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "screen/drawing.h"
#include "screen/input.h"

namespace fiscora::screen {

namespace {

struct MenuLayout {
  int count = 0;
  int width = 0;
  int row0 = 0;
  int col0 = 0;
  std::array<int, kMaxMenuItems> length{};
  // Kept in lower case, so that a key folded by lower() can be compared directly.
  std::array<char, kMaxMenuItems> hot{};
};

int text_length(const MenuItem& item) {
  // The search leaves out the last byte, so a text without a NUL in its first 79 bytes counts as
  // 79 long.
  const void* end = std::memchr(item.text.data(), 0, item.text.size() - 1);
  return end ? static_cast<int>(static_cast<const char*>(end) - item.text.data())
             : static_cast<int>(item.text.size() - 1);
}

void draw_item(Toolkit& tk, const MenuLayout& layout, const MenuItem& item, int index, bool current) {
  const MenuStyle& style = tk.drawing.menu;
  auto& scr = tk.screen();
  const int length = layout.length[static_cast<size_t>(index)];
  scr.set_text_color(current ? style.current_fg : style.normal_fg);
  scr.set_background(current ? style.current_bg : style.normal_bg);
  scr.go_to(layout.row0 + index, layout.col0);
  std::string line(" ");
  line.append(item.text.data(), static_cast<size_t>(length));
  // Pads to the full width so the highlight bar covers the whole row: at width 7, a 3-letter text
  // gets one space before it and three after.
  line.append(static_cast<size_t>(std::max(layout.width - length - 1, 0)), ' ');
  scr.write(line);
  // Clamped to the text, so an out-of-range position marks the first or last letter. popup_menu
  // clamps the same way, which keeps the marked letter and the accepted key in step.
  const int hot = std::clamp<int>(item.hot_letter, 0, std::max(length - 1, 0));
  scr.go_to(layout.row0 + index, layout.col0 + 1 + hot);
  scr.set_text_color(current ? style.current_hot_fg : style.hot_fg);
  scr.set_background(current ? style.current_hot_bg : style.hot_bg);
  single_char(tk, static_cast<uint8_t>(item.text[static_cast<size_t>(hot)]));
}

int lower(int ch) { return (ch >= 'A' && ch <= 'Z') ? ch - 'A' + 'a' : ch; }

}  // namespace

int popup_menu(Toolkit& tk, int row, int col, const MenuItem* items, int current, MenuHelp help) {
  auto& scr = tk.screen();
  const bool cursor_before = scr.set_cursor_visible(false);
  const int bg_before = scr.background();
  const int fg_before = scr.text_color();
  const int row_before = scr.row();
  const int col_before = scr.col();

  MenuLayout layout;
  int longest = 0;
  // The count is tested first, so a full list of kMaxMenuItems needs no empty entry at its end.
  while (layout.count < kMaxMenuItems && items[layout.count].text[0] != '\0') {
    const MenuItem& item = items[layout.count];
    const int length = text_length(item);
    layout.length[static_cast<size_t>(layout.count)] = length;
    const int hot = std::clamp<int>(item.hot_letter, 0, std::max(length - 1, 0));
    layout.hot[static_cast<size_t>(layout.count)] =
        static_cast<char>(lower(static_cast<unsigned char>(item.text[static_cast<size_t>(hot)])));
    longest = std::max(longest, length);
    ++layout.count;
  }
  if (layout.count == 0) return 0;
  layout.width = std::max(2, longest) + 2;
  // When centred, (row, col) is the middle: 6 items at row 12 put the frame's corner at row 9.
  if (tk.drawing.menu.centred) {
    row -= layout.count / 2;
    col -= layout.width / 2;
  }
  current = std::clamp(current, 0, layout.count - 1);
  framed_box(tk, row, col, layout.count, layout.width);
  // The items start one row and one column inside the frame.
  layout.row0 = row + 1;
  layout.col0 = col + 1;
  for (int i = 0; i < layout.count; ++i) draw_item(tk, layout, items[i], i, i == current);
  pointer_place(tk, layout.col0 + layout.width / 2, layout.row0 + current);

  int previous = current;
  int chosen = -1;
  const auto redraw = [&] {
    pointer_hide(tk);
    draw_item(tk, layout, items[current], current, true);
    // Skipped when the highlight did not move, as in a one-item menu; otherwise the current item
    // would be repainted as a normal one.
    if (previous != current) draw_item(tk, layout, items[previous], previous, false);
    pointer_show(tk);
  };
  pointer_show(tk);
  while (chosen < 0) {
    const int key = read_key_code(tk);
    // Tested before the hot letters, so with help given, `?` cannot choose an item.
    if (help != nullptr && (key == kKeyF2 || key == '?')) {
      help(tk);
    } else if (key == kKeyEnter) {
      chosen = current;
    } else if (key == kKeyUp) {
      previous = current;
      current = current == 0 ? layout.count - 1 : current - 1;
      redraw();
    } else if (key == kKeyDown) {
      previous = current;
      current = current == layout.count - 1 ? 0 : current + 1;
      redraw();
    } else if (key > 256) {
      // other function and cursor keys do nothing
    } else if (key != kKeyNone) {
      const int ch = lower(key);
      for (int i = 0; i < layout.count; ++i) {
        // When two items share a hot letter, the first in the list wins.
        if (layout.hot[static_cast<size_t>(i)] == ch) {
          chosen = i;
          break;
        }
      }
    } else {
      MouseEvent event;
      if (!mouse_poll(tk, event)) continue;
      const bool inside = event.col >= layout.col0 && event.col < layout.col0 + layout.width &&
                          event.row >= layout.row0 && event.row < layout.row0 + layout.count;
      if (!inside) continue;
      // With row0 at 5, an event on row 7 is item 2.
      const int under = event.row - layout.row0;
      // Reports with the button still down move the highlight along, so the user can drag to
      // another item before letting go.
      if (event.buttons & 1) {
        tk.menu_press_flag = true;
        previous = current;
        current = under;
        redraw();
      } else if (tk.menu_press_flag) {
        tk.menu_press_flag = false;
        chosen = under;
      }
    }
  }
  scr.set_background(bg_before);
  scr.set_text_color(fg_before);
  scr.go_to(row_before, col_before);
  scr.set_cursor_visible(cursor_before);
  return chosen;
}

}  // namespace fiscora::screen
