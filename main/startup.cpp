#include "main/startup.h"

#include <memory>
#include <string>

#include "main/main_screen.h"
#include "main/package_delivery.h"
#include "main/return_file_dialogs.h"
#include "main/settings.h"
#include "main/work_directory.h"
#include "screen/drawing.h"
#include "screen/line_input.h"
#include "store/definition_loader.h"
#include "store/recovery.h"
#include "tax/compute_section.h"
#include "tools/form_package_file.h"

namespace fiscora::app {

namespace {
// How long the reason for a failed start stays on screen.
constexpr int kFailurePauseMs = 2500;
// The message line's width, and the room for a text between " *** " and " *** ".
constexpr size_t kMessageWidth = 74;
constexpr size_t kMessageRoom = kMessageWidth - 10;

std::string framed(const std::string& text) { return " *** " + text + " *** "; }

// Shows why the start-up failed (`shown`, or `short_text` when that does
// not fit the message line), keeps the whole reason for standard error
// and the exit status, and pauses so that it can be read.
int fail_startup(Program& program, const std::string& shown, const std::string& short_text,
                 const std::string& report) {
  screen::Toolkit& tk = program.ui;
  screen::clear_line(tk, screen::kMessageRow, static_cast<int>(kMessageWidth));
  screen::message_line(tk, screen::kMessageRow, framed(shown.size() <= kMessageRoom ? shown : short_text));
  program.main.exit_status = 1;
  program.main.exit_report = report;
  tk.console.pause_ms(kFailurePauseMs);
  return -1;
}

// Reads the form package and writes its nine files into a new working
// directory of this run. 0, or -1 after showing why not.
int unpack_form_package(Program& program) {
  MainState& state = program.main;
  const platform::PackageFound found = platform::find_form_package(state.package_lookup);
  if (found.path.empty()) {
    const std::string text = platform::describe_missing_package(found);
    return fail_startup(program, text, "form.pak was not found", text);
  }
  // The package decides what the pages and forms say: one that another
  // user could have put there or changed (a shared directory) is not used.
  auto package = std::make_unique<pak::FormPackage>();
  std::string error;
  if (!package->open(found.path, kPackagePassword, error, true)) {
    // "PATH: reason" or "PATH reason": the screen names the package only.
    const std::string text = kFormPackage + std::string(pak::FormPackage::reason_after(error, found.path));
    return fail_startup(program, text, std::string(kFormPackage) + " cannot be used", error);
  }

  state.work_dir = make_work_directory(error);
  if (state.work_dir.empty()) return fail_startup(program, error, "Cannot make a working directory", error);
  if (const std::string why = deliver_package_files(*package, found.path, state.work_dir); !why.empty())
    return fail_startup(program, why, why, why + " (in " + state.work_dir + ")");
  return 0;
}

// The question for the recovery file at `path`, as long as the message line
// can show it: the path, else the bare name, else a shorter question.
std::string recovery_question(const std::string& path) {
  constexpr size_t kLineWidth = 76;
  const std::string tail = ". Read them? (Y/N):   ";
  std::string question = " Entries of a stopped run are in " + path + tail;
  if (question.size() <= kLineWidth) return question;
  const std::string name = path.substr(path.rfind('/') + 1);
  question = " Entries of a stopped run are in " + name + tail;
  if (question.size() <= kLineWidth) return question;
  return " Entries of a stopped run: " + name + tail;
}

// Offers the entries of a stopped run when a recovery file is there. True
// when they were read: as a return without a name, whose file is removed
// once they are saved.
bool offer_recovery_file(Program& program) {
  MainState& state = program.main;
  const std::string path = store::find_recovery_file(state.recovery_places);
  if (path.empty()) return false;
  screen::Toolkit& tk = program.ui;
  const int length = screen::message_line(tk, screen::kMessageRow, recovery_question(path));
  const char answer = screen::yes_no_prompt(tk, screen::kMessageRow, (76 - length) / 2 + length - 1, 'y', 'y', 'n');
  screen::clear_line(tk, screen::kMessageRow, 74);
  if (answer != 'y' || store::read_recovery_file(program.store, path) != 0) return false;
  state.recovery_read = path;
  state.existing_file_answer = 'n';
  (void)tax::compute_section(0, program.store, program.results);
  return true;
}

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

  if (unpack_form_package(program) != 0) return -1;
  program.main.package_run = true;

  for (int section = 0; section < store::kSections; ++section) {
    const std::string path = program.main.work_dir + "/" + kSectionFiles[section];
    (void)store::load_section_definition_file(program.store, path.c_str(), section);
  }

  screen::clear_line(tk, screen::kMessageRow, loading);
  if (offer_recovery_file(program)) return 0;
  const std::string& named = program.main.named_file;
  if (named.empty()) {
    const int length =
        screen::message_line(tk, screen::kMessageRow, " Do want to use an existing data file? (Y/N):   ");
    program.main.existing_file_answer =
        screen::yes_no_prompt(tk, screen::kMessageRow, (76 - length) / 2 + length - 1, 'y', 'y', 'n');
  } else {
    program.main.existing_file_answer = 'y';
  }
  if (program.main.existing_file_answer == 'y') {
    (void)read_return_data_file(tk, program.store, program.return_file, program.main.existing_file_answer,
                                       named.empty() ? nullptr : named.c_str());
    (void)tax::compute_section(0, program.store, program.results);
  }
  return 0;
}

}  // namespace fiscora::app
