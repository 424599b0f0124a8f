#include "main/main_program.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "entry/section_editor.h"
#include "forms/form_viewer.h"
#include "main/main_screen.h"
#include "main/return_file_dialogs.h"
#include "main/settings.h"
#include "main/startup.h"
#include "main/work_directory.h"
#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/line_input.h"
#include "store/recovery.h"

namespace fiscora::app {

namespace {

const char* signal_name(int signal_number) {
  switch (signal_number) {
    case SIGINT: return "Ctrl+C";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "a hang-up";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
  }
}

constexpr char kEscapeAnswer = 27;

// Hands the choice to the section editor or the form viewer until one of
// them sends the user back to the main menu.
void dispatch(Program& program) {
  MainState& state = program.main;
  // Print commands write what they say into the run's private directory.
  if (!state.work_dir.empty()) program.ui.console.set_printer_log(state.work_dir + "/" + kPrintLog);
  for (;;) {
    ++state.dispatch_count;
    if (state.current_selection >= 0 && state.current_selection < kSelectionForms) {
      (void)entry::section_editor(program.ui, program.store, program.results, state.current_selection,
                                  state.current_selection, &program.typing);
    } else if (state.current_selection == kSelectionForms) {
      (void)forms::form_viewer(program.ui, program.store, program.results, state.current_selection,
                               state.work_dir.c_str());
    } else {
      break;
    }
  }
}

void wait_for_buttons_released(screen::Toolkit& tk) {
  screen::MouseEvent event;
  while (screen::mouse_position(tk, event) && event.buttons != 0) tk.console.pause_ms(5);
}

// Offers to save what was entered: under a new name when no file was read,
// otherwise under the same name unless the user wants another. False when
// the user pressed Escape to go back to the main menu: nothing is saved.
bool offer_to_save(Program& program) {
  screen::Toolkit& tk = program.ui;
  const bool file_was_read = program.main.existing_file_answer == 'y';
  const int length = screen::message_line(
      tk, screen::kMessageRow,
      file_was_read ? " Do you want to save your data under a different file name? (Y/N):   "
                    : " Do you want to save your data? (Y/N):   ");
  const char answer =
      screen::yes_no_prompt(tk, screen::kMessageRow, (76 - length) / 2 + length - 1, 'y', 'y', 'n', true);
  if (answer == kEscapeAnswer) {
    screen::clear_line(tk, screen::kMessageRow, length);
    return false;
  }
  int saved = -1;
  if (answer == 'y') {
    screen::clear_line(tk, screen::kMessageRow, 74);
    saved = save_return_data_file(tk, program.store, program.return_file, true);
  } else if (file_was_read) {
    screen::clear_line(tk, screen::kMessageRow, 74);
    saved = save_return_data_file(tk, program.store, program.return_file, false);
  }
  // The entries of a stopped run that were read at start are in the saved
  // return now.
  if (saved == 0 && !program.main.recovery_read.empty()) {
    (void)::unlink(program.main.recovery_read.c_str());
    program.main.recovery_read.clear();
  }
  return true;
}

void finish(Program& program) {
  remove_work_directory(program.main.work_dir);
  auto& scr = program.ui.screen();
  scr.set_full_window();
  scr.set_cursor_visible(true);
  (void)program.ui.console.set_video_mode(platform::VideoMode::kStartMode);
}

}  // namespace

int run_program(Program& program) {
  start_program(program);
  MainState& state = program.main;
  screen::Toolkit& tk = program.ui;
  for (;;) {
    state.current_selection = static_cast<int16_t>(run_main_screen(program));
    screen::pointer_hide(tk);
    screen::set_standard_window(tk);
    if (state.current_selection == kSelectionQuit) {
      if (state.dispatch_count == 0 || offer_to_save(program)) break;
      continue;
    }
    if (state.dispatch_count == 0 && first_time_startup(program) != 0) {
      finish(program);
      return state.exit_status;
    }
    screen::clear_line(tk, screen::kMessageRow, 74);
    dispatch(program);
    wait_for_buttons_released(tk);
  }
  finish(program);
  return state.exit_status;
}

std::string on_termination(Program& program, int signal_number) {
  (void)entry::keep_field_being_typed(program.ui, program.store, program.results, program.typing);
  program.typing.active = false;
  std::string written;
  int reason = 0;
  const int result =
      store::keep_entries(program.store, program.main.recovery_places,
                          store::recovery_mode(program.return_file.file_name.data()), written, reason);
  remove_work_directory(program.main.work_dir);
  // The recovery file read at start is in the new one, which replaces it.
  if (result == 0 && !program.main.recovery_read.empty()) {
    (void)::unlink(program.main.recovery_read.c_str());
    program.main.recovery_read.clear();
  }

  std::string report = std::string("fiscora: ended by ") + signal_name(signal_number) + ": ";
  if (result == 0) {
    char here[4096];
    const bool known = written[0] != '/' && ::getcwd(here, sizeof here) != nullptr;
    return report + "the entries were written to " + (known ? std::string(here) + "/" : std::string()) + written;
  }
  if (result == 1) return report + "nothing had been entered; no recovery file was written";
  return report + "the entries could not be written to a recovery file: " + std::strerror(reason);
}

}  // namespace fiscora::app
