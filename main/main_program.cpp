#include "main/main_program.h"

#include "main/main_screen.h"
#include "main/startup.h"
#include "main/unpacked_files.h"
#include "screen/drawing.h"
#include "screen/input.h"

namespace fiscora::app {

namespace {

// Hands a choice to the section editor or the form viewer. Until those
// screens exist a choice leads back to the main menu.
void dispatch(Program& program) {
  MainState& state = program.main;
  for (;;) {
    ++state.dispatch_count;
    if (state.current_selection >= 0 && state.current_selection <= kSelectionForms) {
      state.current_selection = kSelectionQuit;
      continue;
    }
    break;
  }
}

void wait_for_buttons_released(screen::Toolkit& tk) {
  screen::MouseEvent event;
  while (screen::mouse_position(tk, event) && event.buttons != 0) {
  }
}

void finish(Program& program) {
  if (program.main.package_run) delete_unpacked_files(".");
  auto& scr = program.ui.screen();
  scr.set_full_window();
  scr.set_cursor_visible(true);
  (void)program.ui.console.set_video_mode(platform::VideoMode::kStartMode);
}

}  // namespace

void run_program(Program& program) {
  start_program(program);
  MainState& state = program.main;
  screen::Toolkit& tk = program.ui;
  for (;;) {
    state.current_selection = static_cast<int16_t>(run_main_screen(program));
    screen::pointer_hide(tk);
    screen::set_standard_window(tk);
    if (state.current_selection == kSelectionQuit) break;
    if (state.dispatch_count == 0 && first_time_startup(program) != 0) {
      finish(program);
      return;
    }
    screen::clear_line(tk, screen::kMessageRow, 74);
    dispatch(program);
    wait_for_buttons_released(tk);
  }
  finish(program);
}

void on_termination(Program& program, int /*signal_number*/) {
  if (program.main.package_run) delete_unpacked_files(".");
}

}  // namespace fiscora::app
