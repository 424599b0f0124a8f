/*
 * Puts text and field values into the page area of the current window. Everything is written
 * through put_clipped, which cuts text to the window, so put_value may compute a column left of
 * the field. show_field blanks the whole span given by field_reach before it draws, so that a
 * shorter value does not leave parts of a longer one standing.
 */
#include "entry/page_copy.h"

namespace fiscora::entry {

void put_clipped(screen::Toolkit& tk, int row, int col, std::string_view text) {
  auto& scr = tk.screen();
  const platform::Window& w = scr.window();
  const int height = w.bottom - w.top + 1;
  const int width = w.right - w.left + 1;
  if (row < 1 || row > height || text.empty()) return;
  if (col < 1) {
    // Text starting left of the window loses its head: at column -1 two characters go and the
    // third lands in column 1.
    const size_t skip = static_cast<size_t>(1 - col);
    if (skip >= text.size()) return;
    text.remove_prefix(skip);
    col = 1;
  }
  if (col > width) return;
  scr.go_to(row, col);
  scr.write(text.substr(0, static_cast<size_t>(width - col + 1)));
}

void put_value(screen::Toolkit& tk, const PageLayout& page, int f, std::string_view text) {
  const int row = kPageTop + page.row(f);
  int col = kPageLeft + page.col(f);
  if (page.type(f) == store::kAmount) {
    const int length = static_cast<int>(text.size());
    // "1,234.00" has 8 characters and moves 3 columns right; "(50.00)" has 7 and moves 5.
    col += (!text.empty() && text[0] == '(' ? 12 : 11) - length;
  }
  put_clipped(tk, row, col, text);
}

FieldReach field_reach(int type, int length) {
  length = std::max(length, 1);
  if (type != store::kAmount) return {0, length - 1};
  // Positive display forms are at most 12 characters, negative ones 14,
  // and no accepted form is longer than the field.
  const int first = std::min(11 - std::min(length, 12), 12 - std::min(length, 14));
  // An amount of length 14 gives min(-1, -2) = -2; one of length 10 gives 1, which is held at 0.
  return {std::min(first, 0), std::max(11, length - 1)};
}

FieldReach total_reach() { return {11 - 13, 11}; }

void show_field(screen::Toolkit& tk, const PageCopy& values, int f) {
  if (!values.defined(f)) return;
  tk.screen().set_text_color(1);
  tk.screen().set_background(7);
  const FieldReach reach = field_reach(values.type(f), values.length(f));
  const int row = kPageTop + values.row(f);
  const int col = kPageLeft + values.col(f);
  put_clipped(tk, row, col + reach.first, blanks(reach.last - reach.first + 1));
  const std::string_view value = values.value(f);
  if (!value.empty() && value != "0.00") put_value(tk, values, f, value);
}

}  // namespace fiscora::entry
