/*
 * Shows a modal box of text lines over whatever is on the screen and puts that screen back
 * afterwards. show_help_window copies the screen state into a SavedScreen, hides the cursor, draws
 * the box at the place help_box works out, and loops on keys and mouse until one of them closes
 * it. The copy must be taken before draw, which changes the text window, the colours and the
 * cells.
 */
#include "screen/help_window.h"

#include <algorithm>
#include <array>

#include "screen/input.h"

namespace fiscora::screen {

namespace {

constexpr int kFrameColour = 15;
constexpr int kTextColour = 15;
constexpr int kTitleColour = 14;
constexpr int kBoxBackground = 1;
constexpr uint8_t kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr uint8_t kHorizontal = 205, kVertical = 186;
constexpr int kMargin = 1;  // blanks between the frame and the text

// What the window changes, kept to put back.
struct SavedScreen {
  std::array<platform::Cell, platform::kScreenRows * platform::kScreenCols> cells{};
  platform::Window window;
  int row = 1;
  int col = 1;
  int fg = 0;
  int bg = 0;
  // Not filled by the constructor: show_help_window stores here what set_cursor_visible returns
  // when it hides the cursor.
  bool cursor = false;

  explicit SavedScreen(const platform::ScreenBuffer& scr)
      : window(scr.window()), row(scr.row()), col(scr.col()), fg(scr.text_color()), bg(scr.background()) {
    // Rows and columns count from 1 and the array from 0, row after row: on an 80-column screen
    // row 2, column 1 is index 80. put_back must use the same formula.
    for (int r = 1; r <= platform::kScreenRows; ++r)
      for (int c = 1; c <= platform::kScreenCols; ++c)
        cells[static_cast<size_t>((r - 1) * platform::kScreenCols + c - 1)] = scr.at(r, c);
  }

  void put_back(platform::ScreenBuffer& scr) const {
    for (int r = 1; r <= platform::kScreenRows; ++r)
      for (int c = 1; c <= platform::kScreenCols; ++c)
        scr.set_cell(r, c, cells[static_cast<size_t>((r - 1) * platform::kScreenCols + c - 1)]);
    // The text window goes back before the position, because go_to counts from the corner of the
    // current window.
    scr.set_window(window.top, window.left, window.bottom, window.right);
    scr.go_to(row, col);
    scr.set_text_color(fg);
    scr.set_background(bg);
    scr.set_cursor_visible(cursor);
  }
};

void put_text(platform::ScreenBuffer& scr, int row, int col, std::string_view text, int colour) {
  scr.set_text_color(colour);
  scr.go_to(row, col);
  scr.write(text);
}

// `text` centred in the frame line `row`, cut to fit inside the corners.
void put_centred(platform::ScreenBuffer& scr, const HelpBox& box, int row, std::string_view text, int colour) {
  // room is the width between the corners. For the 34 characters of kHelpCloseLine in a box with
  // left 5 and room 70, the text starts at 5 + 1 + 18 = column 24.
  const int room = box.right - box.left - 1;
  text = text.substr(0, static_cast<size_t>(std::max(room, 0)));
  put_text(scr, row, box.left + 1 + (room - static_cast<int>(text.size())) / 2, text, colour);
}

void draw(platform::ScreenBuffer& scr, const HelpBox& box, std::string_view title,
          const std::vector<std::string>& lines) {
  // The box is given in screen cells, so the full window must be set before the first go_to. The
  // title and the closing line come after the frame because they overwrite parts of its top and
  // bottom lines.
  scr.set_full_window();
  scr.set_background(kBoxBackground);
  const std::string across(static_cast<size_t>(kHelpWidth), static_cast<char>(kHorizontal));
  const std::string inside(static_cast<size_t>(kHelpWidth), ' ');
  put_text(scr, box.top, box.left, std::string(1, static_cast<char>(kTopLeft)) + across + static_cast<char>(kTopRight),
           kFrameColour);
  for (int r = box.top + 1; r < box.bottom; ++r)
    put_text(scr, r, box.left, static_cast<char>(kVertical) + inside + static_cast<char>(kVertical), kFrameColour);
  put_text(scr, box.bottom, box.left,
           std::string(1, static_cast<char>(kBottomLeft)) + across + static_cast<char>(kBottomRight), kFrameColour);
  put_centred(scr, box, box.top, title, kTitleColour);
  put_centred(scr, box, box.bottom, kHelpCloseLine, kFrameColour);
  const int shown = std::min(static_cast<int>(lines.size()), kHelpMostLines);
  const size_t room = static_cast<size_t>(kHelpWidth - 2 * kMargin);
  for (int i = 0; i < shown; ++i) {
    const std::string_view line = lines[static_cast<size_t>(i)];
    put_text(scr, box.top + 1 + i, box.left + 1 + kMargin, line.substr(0, std::min(line.size(), room)), kTextColour);
  }
}

}  // namespace

// The height is the clamped line count plus the two frame lines. On a 25-row screen 10 lines give
// rows 7 to 18, and 19 or more give rows 3 to 23. An empty list still gives a frame, with nothing
// between its lines.
HelpBox help_box(int line_count) {
  const int lines = std::clamp(line_count, 0, kHelpMostLines);
  const int height = lines + 2;
  const int top = std::max(2, (platform::kScreenRows - height) / 2 + 1);
  const int left = (platform::kScreenCols - (kHelpWidth + 2)) / 2 + 1;
  return HelpBox{top, top + height - 1, left, left + kHelpWidth + 1};
}

void show_help_window(Toolkit& tk, std::string_view title, const std::vector<std::string>& lines) {
  platform::ScreenBuffer& scr = tk.screen();
  SavedScreen saved(scr);
  saved.cursor = scr.set_cursor_visible(false);
  draw(scr, help_box(static_cast<int>(lines.size())), title, lines);
  // Clicks while the window is open are its own: the screen under it never
  // sees them. The right button closes it, as Escape does elsewhere.
  for (;;) {
    const int key = read_key_code(tk);
    if (key == kKeyEscape || key == kKeyF2) break;
    MouseEvent event;
    // The mouse is polled only in a pass that brought no key. Testing the one bit lets the right
    // button close the window even when another button is down too.
    if (key == kKeyNone && mouse_poll(tk, event) && (event.buttons & 2) != 0) break;
  }
  saved.put_back(scr);
}

}  // namespace fiscora::screen
