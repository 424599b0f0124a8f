/*
 * Runs the prompts, questions and error dialogs around reading and saving a return. Both loops go
 * the same way: a name is put in state.file_name, turned into a path and tried, and a failure ends
 * in error_dialog, which leads to another pass or to giving up with -1. The name buffer links
 * these steps, so it is tested with openable_name before it is used as a path. When reading, the
 * store is filled only after the file has been opened and any question about it answered.
 */
#include "main/return_file_dialogs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "main/entered_name.h"
#include "main/file_problem_text.h"
#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/line_input.h"
#include "store/file_io.h"

namespace fiscora::app {

namespace {

constexpr int kClearWidth = 74;
constexpr int kPromptRow = 24;
constexpr int kPromptFirstCol = 10;
constexpr int kPromptEndCol = 75;
constexpr uint8_t kDriveNotReady = 0x80;

enum class Choice { kRetry, kProceed };

// One key without echo: its character, or 0 for a function or cursor key
// (whose scan code is taken with it).
int read_key_char(screen::Toolkit& tk) {
  const int ch = tk.console.read_char();
  if (ch == 0) (void)tk.console.read_char();
  return ch;
}

// Only A, in either case, and Enter end the wait; other keys, Escape among them, are ignored. A
// means retry, Enter proceed.
Choice error_dialog(screen::Toolkit& tk, std::string_view message) {
  screen::clear_line(tk, screen::kMessageRow, kClearWidth);
  screen::message_line(tk, screen::kMessageRow, message);
  int ch = 0;
  do {
    ch = read_key_char(tk);
  } while (ch != 'a' && ch != 'A' && ch != screen::kKeyEnter);
  screen::clear_line(tk, screen::kMessageRow, kClearWidth);
  return ch == screen::kKeyEnter ? Choice::kProceed : Choice::kRetry;
}

// A question on the message line; true for yes, false for no or Escape.
bool confirmed(screen::Toolkit& tk, std::string_view question) {
  screen::clear_line(tk, screen::kMessageRow, kClearWidth);
  const int length = screen::message_line(tk, screen::kMessageRow, question);
  // The answer's column follows from the question's length: 40 characters give 18 + 40 - 1 = 57.
  const char answer =
      screen::yes_no_prompt(tk, screen::kMessageRow, (76 - length) / 2 + length - 1, 'y', 'y', 'n', true);
  screen::clear_line(tk, screen::kMessageRow, kClearWidth);
  return answer == 'y';
}

// Strictly less, so that a zero byte remains after the name.
bool name_fits(const store::ReturnFileState& state, const char* entered, const char* extension) {
  return std::strlen(entered) + std::strlen(extension) < state.file_name.size();
}

// Fills the file name buffer with `entered` and `extension`; empties it
// when the result does not fit or no file may get that name.
void set_file_name(store::ReturnFileState& state, const char* entered, const char* extension) {
  // These zeros also end the name copied in below. `entered` must not point into this buffer,
  // which is wiped here.
  state.file_name.fill('\0');
  const size_t length = std::strlen(entered);
  if (!name_fits(state, entered, extension) || !store::openable_name(entered)) return;
  std::memcpy(state.file_name.data(), entered, length);
  std::memcpy(state.file_name.data() + length, extension, std::strlen(extension));
}

// A drive letter stands alone before the first colon.
bool drive_ready(screen::Toolkit& tk, const char* name) {
  // In "a:tax" the colon is at index 1 and drive a is checked; "ab:tax", or a name with no colon,
  // passes without a check.
  const char* colon = std::strchr(name, ':');
  return colon != name + 1 || drive_check(tk, name[0]);
}

// Repeats until the drive is ready: Escape at the drive message leads back to the name prompt.
void ask_name(screen::Toolkit& tk, store::ReturnFileState& state, bool reading) {
  for (;;) {
    tk.screen().set_text_color(15);
    tk.screen().set_background(4);
    const char* entered = screen::line_input(tk, kNamePrompt, kPromptRow, kPromptFirstCol, kPromptEndCol);
    char copy[screen::kLineBufferBytes + 1] = {};
    // strnlen bounds the copy, and the spare byte of the zeroed array ends a text that fills the
    // whole buffer.
    std::memcpy(copy, entered, strnlen(entered, screen::kLineBufferBytes));
    set_file_name(state, copy, ".dat");
    if (reading) screen::clear_line(tk, screen::kMessageRow, kClearWidth);
    if (drive_ready(tk, copy)) return;
  }
}

std::string path_of(const store::ReturnFileState& state) {
  return path_of_entered_name(state.file_name.data(), std::getenv("HOME"));
}

}  // namespace

bool drive_check(screen::Toolkit& tk, char drive) {
  const char letter = (drive >= 'a' && drive <= 'z') ? static_cast<char>(drive - 'a' + 'A') : drive;
  // A gives 0 and B gives 1, the numbers passed to the sector read; C gives 2 and counts as ready
  // without a read.
  const int number = letter - 'A';
  if (number != 0 && number != 1) return true;
  for (;;) {
    uint8_t status = 0;
    // Only the status of the third read counts, and an error other than "not ready" passes as
    // ready.
    for (int attempt = 0; attempt < 3; ++attempt) status = tk.console.disk_read_sector(number, 0, 0, 9);
    if (status != kDriveNotReady) {
      screen::clear_line(tk, screen::kMessageRow, kClearWidth);
      return true;
    }
    char message[80];
    const char drive_text[2] = {letter, '\0'};
    std::snprintf(message, sizeof message, kDriveNotReadyFormat, drive_text);
    screen::message_line(tk, screen::kMessageRow, message);
    if (read_key_char(tk) == screen::kKeyEscape) {
      screen::clear_line(tk, screen::kMessageRow, kClearWidth);
      return false;
    }
  }
}

int read_return_data_file(screen::Toolkit& tk, store::FieldStore& store, store::ReturnFileState& state,
                          char& existing_file_answer, const char* named) {
  // A `continue` below also clears `first`, so the command-line name gets one try and later passes
  // ask.
  for (bool first = true;; first = false) {
    // A path from the command line longer than the file name buffer takes
    // is said more shortly where it can be (the shell spelled out "~/"),
    // otherwise refused with that reason (a typed one gets the dialog's
    // own text).
    bool named_too_long = false;
    if (first && named != nullptr) {
      // As if the name had been typed, but taken as it stands when it has
      // an extension of its own.
      const char* extension = has_extension(named) ? "" : ".dat";
      std::string name = named;
      if (!name_fits(state, name.c_str(), extension)) {
        char here[4096];
        name = shorter_name_of(name, std::getenv("HOME"), ::getcwd(here, sizeof here));
      }
      set_file_name(state, name.c_str(), extension);
      // Tested again because the shortened name may still not fit; the file name buffer is then
      // empty and the drive check is skipped.
      named_too_long = !name_fits(state, name.c_str(), extension);
      if (!named_too_long && !drive_ready(tk, name.c_str())) ask_name(tk, state, true);
    } else {
      ask_name(tk, state, true);
    }
    screen::message_line(tk, screen::kMessageRow, kReadingMessage);
    // This reason stands when openable_name refuses the name and nothing is opened.
    store::FileProblem problem = store::FileProblem::kNotFound;
    store::OpenedReturnFile opened;
    if (store::openable_name(state.file_name.data())) problem = store::open_return_file(path_of(state), opened);
    if (problem == store::FileProblem::kNone) {
      // `opened` belongs to this pass: after a no it is dropped and a name is asked for, with the
      // store untouched.
      if (opened.open_elsewhere) {
        if (!confirmed(tk, kOpenElsewhereQuestion)) continue;
        screen::message_line(tk, screen::kMessageRow, kReadingMessage);
      }
      store::take_return_file(store, state, opened, backup_path_of(opened.path));
      return 0;
    }
    const std::string text =
        named_too_long ? cannot_read_text(store::FileProblem::kNameTooLong) : read_error_text(problem);
    if (error_dialog(tk, text) == Choice::kRetry) continue;
    existing_file_answer = 'n';
    return -1;
  }
}

int save_return_data_file(screen::Toolkit& tk, const store::FieldStore& store, store::ReturnFileState& state,
                          bool ask_for_name) {
  // Kept across passes: a retry after a failed save uses the same name again, unless this run of
  // the loop has been asking for names.
  bool ask = ask_for_name;
  for (;;) {
    if (ask) ask_name(tk, state, false);
    screen::clear_line(tk, screen::kMessageRow, kClearWidth);
    store::FileProblem problem = store::FileProblem::kNameTooLong;
    if (store::openable_name(state.file_name.data())) {
      const std::string path = path_of(state);
      const store::SaveTarget target = store::save_target(state, path);
      // At most one question comes up, since the target has a single value; with neither of these
      // two the save goes ahead unasked.
      if ((target == store::SaveTarget::kChanged && !confirmed(tk, kChangedQuestion)) ||
          (target == store::SaveTarget::kOtherFile && !confirmed(tk, kExistsQuestion))) {
        // Without this the next pass would take the same name and put the same question again.
        ask = true;
        continue;
      }
      screen::message_line(tk, screen::kMessageRow, kSavingMessage);
      problem = store::save_return_file(store, state, path, backup_path_of(path));
      if (problem == store::FileProblem::kNone) return 0;
    } else {
      screen::message_line(tk, screen::kMessageRow, kSavingMessage);
    }
    if (error_dialog(tk, save_error_text(problem)) == Choice::kRetry) continue;
    return -1;
  }
}

}  // namespace fiscora::app
