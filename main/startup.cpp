#include "main/startup.h"

#include <string>
#include <vector>

#include "main/main_screen.h"
#include "main/settings.h"
#include "screen/drawing.h"
#include "screen/line_input.h"
#include "store/definition_loader.h"
#include "tax/compute_section.h"

namespace fiscora::app {

namespace {
// How long the reason for a failed start stays on screen.
constexpr int kFailurePauseMs = 2500;
}  // namespace

void start_program(Program& program) {
  platform::Console& con = program.ui.console;
  fill_main_menu(program.main);
  if (con.set_video_mode(platform::VideoMode::kColour80x25) != platform::kScreenRows)
    (void)con.set_video_mode(platform::VideoMode::kMono80x25);
  con.screen().set_cursor_shape(7, 7);
  program.store.clear_values();
}

int first_time_startup(Program& program) {
  screen::Toolkit& tk = program.ui;
  screen::clear_line(tk, screen::kMessageRow, 74);
  const int loading = screen::message_line(tk, screen::kMessageRow, " *** Loading data *** ");

  program.main.package_run = true;
  const std::vector<std::string> args{kFormPackage, std::string("-s") + kPackagePassword, "-o"};
  const platform::ChildResult child = tk.console.run_child(kFormPackagePath, args, kStartupLog);
  if (!child.started) {
    screen::clear_line(tk, screen::kMessageRow, 74);
    const std::string text = " *** " + child.error + " *** ";
    screen::message_line(tk, screen::kMessageRow, text);
    tk.console.pause_ms(kFailurePauseMs);
    return -1;
  }

  for (int section = 0; section < store::kSections; ++section)
    (void)store::load_section_definition_file(program.store, kSectionFiles[section], section);

  screen::clear_line(tk, screen::kMessageRow, loading);
  const int length =
      screen::message_line(tk, screen::kMessageRow, " Do want to use an existing data file? (Y/N):   ");
  program.main.existing_file_answer =
      screen::yes_no_prompt(tk, screen::kMessageRow, (76 - length) / 2 + length - 1, 'y', 'y', 'n');
  if (program.main.existing_file_answer == 'y') {
    (void)store::read_return_data_file(tk, program.store, program.return_file, program.main.existing_file_answer);
    (void)tax::compute_section(0, program.store, program.results);
  }
  return 0;
}

}  // namespace fiscora::app
