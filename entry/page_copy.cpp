#include "entry/page_copy.h"

namespace fiscora::entry {

void put_clipped(screen::Toolkit& tk, int row, int col, std::string_view text) {
  auto& scr = tk.screen();
  const platform::Window& w = scr.window();
  const int height = w.bottom - w.top + 1;
  const int width = w.right - w.left + 1;
  if (row < 1 || row > height || text.empty()) return;
  if (col < 1) {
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
    col += (!text.empty() && text[0] == '(' ? 12 : 11) - length;
  }
  put_clipped(tk, row, col, text);
}

}  // namespace fiscora::entry
