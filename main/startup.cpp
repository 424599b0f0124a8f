#include "main/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "main/main_screen.h"
#include "main/package_delivery.h"
#include "main/return_file_dialogs.h"
#include "main/settings.h"
#include "main/work_directory.h"
#include "screen/drawing.h"
#include "screen/line_input.h"
#include "store/definition_loader.h"
#include "tax/compute_section.h"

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

// The package is run from inside the working directory, so a path relative
// to the current directory must be made absolute first.
std::string absolute_path(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

// The package is a program that runs as the user: one that another user
// could have put there or changed (a shared directory) is not run. "" when
// it may run, otherwise why not.
std::string why_not_run(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";  // the start reports why it cannot be run
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return "belongs to another user; not run";
  if ((st.st_mode & S_IWOTH) != 0) return "can be changed by any user; not run";
  return "";
}

// Runs the form package in a new working directory of this run and checks
// that it delivered its nine files. 0, or -1 after showing why not.
int unpack_form_package(Program& program) {
  MainState& state = program.main;
  const platform::PackageFound found = platform::find_form_package(state.package_lookup);
  if (found.path.empty()) {
    const std::string text = platform::describe_missing_package(found);
    return fail_startup(program, text, "form.pak was not found", text);
  }
  const std::string package = absolute_path(found.path);
  if (const std::string why = why_not_run(package); !why.empty()) {
    const std::string text = std::string(kFormPackage) + " " + why;
    return fail_startup(program, text, text, package + " " + why);
  }

  std::string error;
  state.work_dir = make_work_directory(error);
  if (state.work_dir.empty()) return fail_startup(program, error, "Cannot make a working directory", error);

  const std::vector<std::string> args{kFormPackage, std::string("-s") + kPackagePassword, "-o"};
  const std::string log = state.work_dir + "/" + kStartupLog;
  const platform::ChildResult child = program.ui.console.run_child(package, args, log, state.work_dir);
  if (!child.started) {
    const std::string text = std::string(kFormPackage) + ": " + child.error;
    return fail_startup(program, text, text, package + ": " + child.error);
  }

  if (const char* missing = first_missing_delivery(state.work_dir)) {
    const std::string text = std::string("The form package delivered no ") + missing;
    const std::string said = last_log_line(log, kMessageRoom);
    // The package's own last word stands on the line above the message.
    screen::Toolkit& tk = program.ui;
    screen::clear_line(tk, screen::kMessageRow - 1, static_cast<int>(kMessageWidth));
    screen::message_line(tk, screen::kMessageRow - 1, framed(said.empty() ? "It wrote nothing" : said));
    std::string report = package + " delivered no " + missing + "; its last output: ";
    report += said.empty() ? "(none)" : said;
    return fail_startup(program, text, text, report);
  }
  return 0;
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
