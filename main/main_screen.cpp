/*
 * Draws the 80 by 25 title screen and runs the main menu on it. The menu table in MainState has to
 * be filled before the first run, since run_main_screen only hands it on. Each run redraws
 * everything from the frame inwards and returns popup_menu's result unchanged.
 */
#include "main/main_screen.h"

#include <cstring>
#include <string>

#include "entry/help_screen.h"
#include "screen/drawing.h"
#include "screen/input.h"

namespace fiscora::app {

namespace {

// The order is fixed: kSelectionForms (5) and kSelectionQuit (6) match the indices of Forms and
// Quit here.
constexpr const char* kMenuTexts[] = {"(P)ersonal Information", "(I)ncome", "(C)apital Gains",
                                      "(D)eductions (Itemized)", "(T)ax Adjustments", "(F)orms", "(Q)uit"};

std::string repeat(uint8_t ch, int n) { return std::string(static_cast<size_t>(n), static_cast<char>(ch)); }

void draw_title_frame(screen::Toolkit& tk) {
  auto& scr = tk.screen();
  tk.drawing.current_text_colour = 0;
  screen::set_full_window(tk);
  scr.set_background(7);
  // The top and bottom lines are 1 + 78 + 1 = 80 characters and fill the last column, so wrapping
  // is off.
  scr.set_wrap(false);
  screen::positioned_text(tk, 1, 1, repeat(201, 1) + repeat(205, 78) + repeat(187, 1));
  for (int row = 2; row <= 24; ++row) {
    screen::positioned_text(tk, row, 1, repeat(186, 1));
    screen::positioned_text(tk, row, 80, repeat(186, 1));
  }
  screen::positioned_text(tk, 25, 1, repeat(200, 1) + repeat(205, 78) + repeat(188, 1));
  screen::positioned_text(tk, 1, 29, " FISCORA 92   Version 1.0 ");
  // The window shrinks to the inside of the frame first, so that clearing it leaves the border
  // standing.
  scr.set_window(2, 2, 24, 79);
  scr.set_background(tk.drawing.window_background);
  scr.clear_window();
}

}  // namespace

void fill_main_menu(MainState& state) {
  for (auto& item : state.main_menu) item = screen::MenuItem{};
  // Seven texts for eight entries: the last one stays as the reset left it.
  for (size_t i = 0; i < std::size(kMenuTexts); ++i) {
    state.main_menu[i].hot_letter = 1;
    std::strncpy(state.main_menu[i].text.data(), kMenuTexts[i], state.main_menu[i].text.size() - 1);
  }
}

int run_main_screen(Program& program) {
  screen::Toolkit& tk = program.ui;
  draw_title_frame(tk);

  screen::set_standard_window(tk);
  screen::prepare_window(tk, 0, 3, 5, 12, 20, 38);
  screen::shadowed_box(tk);

  tk.screen().set_background(3);
  tk.drawing.current_text_colour = 0;
  // 5 and 20 repeat numbers given to prepare_window above; change them together.
  screen::positioned_text(tk, 5 + 2, 20 + 10, "**** FISCORA 92 ****");

  screen::message_line(tk, screen::kMessageRow, " Make a selection ");

  screen::set_full_window(tk);
  tk.drawing.box.top = 9;
  tk.drawing.box.left = 29;
  tk.drawing.menu.normal_fg = 0;
  return screen::popup_menu(tk, tk.drawing.box.top, tk.drawing.box.left, program.main.main_menu.data(), 0,
                            &entry::show_main_menu_help);
}

}  // namespace fiscora::app
