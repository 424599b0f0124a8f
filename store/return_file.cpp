#include "store/return_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "screen/drawing.h"
#include "screen/input.h"
#include "screen/line_input.h"
#include "store/file_io.h"
#include "store/return_file_format.h"

namespace fiscora::store {

namespace {

constexpr int kClearWidth = 74;
constexpr int kPromptRow = 24;
constexpr int kPromptFirstCol = 10;
constexpr int kPromptEndCol = 75;
constexpr uint8_t kDriveNotReady = 0x80;
// More than 2000 line pieces of 79 characters and a CR LF can hold.
constexpr size_t kMaxReturnFileBytes = 1 << 20;

enum class Choice { kRetry, kProceed };

// One key without echo: its character, or 0 for a function or cursor key
// (whose scan code is taken with it).
int read_key_char(screen::Toolkit& tk) {
  const int ch = tk.console.read_char();
  if (ch == 0) (void)tk.console.read_char();
  return ch;
}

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

// Fills the file name buffer with `entered` and `extension`; empties it
// when the result does not fit or no file may get that name.
void set_file_name(ReturnFileState& state, const char* entered, const char* extension) {
  state.file_name.fill('\0');
  const size_t length = std::strlen(entered);
  if (length + std::strlen(extension) >= state.file_name.size() || !openable_name(entered)) return;
  std::memcpy(state.file_name.data(), entered, length);
  std::memcpy(state.file_name.data() + length, extension, std::strlen(extension));
}

// A drive letter stands alone before the first colon.
bool drive_ready(screen::Toolkit& tk, const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon != name + 1 || drive_check(tk, name[0]);
}

void ask_name(screen::Toolkit& tk, ReturnFileState& state, bool reading) {
  for (;;) {
    tk.screen().set_text_color(15);
    tk.screen().set_background(4);
    const char* entered = screen::line_input(tk, kNamePrompt, kPromptRow, kPromptFirstCol, kPromptEndCol);
    char copy[screen::kLineBufferBytes + 1] = {};
    std::memcpy(copy, entered, strnlen(entered, screen::kLineBufferBytes));
    set_file_name(state, copy, ".dat");
    if (reading) screen::clear_line(tk, screen::kMessageRow, kClearWidth);
    if (drive_ready(tk, copy)) return;
  }
}

// The position of the name's extension (its last dot after the last
// slash, not the first character of the file's own name), or npos when it
// has none.
size_t extension_at(std::string_view name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
  return dot;
}

// The name with its extension made ".bak"; empty when that is the name
// itself (a file named NAME.bak is read without a backup).
std::string backup_name(const ReturnFileState& state) {
  std::string name(state.file_name.data());
  const size_t dot = extension_at(name);
  if (dot == std::string::npos) return {};
  std::string backup = name.substr(0, dot) + ".bak";
  return backup == name ? std::string() : backup;
}

}  // namespace

bool drive_check(screen::Toolkit& tk, char drive) {
  const char letter = (drive >= 'a' && drive <= 'z') ? static_cast<char>(drive - 'a' + 'A') : drive;
  const int number = letter - 'A';
  if (number != 0 && number != 1) return true;
  for (;;) {
    uint8_t status = 0;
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

int read_return_data_file(screen::Toolkit& tk, FieldStore& store, ReturnFileState& state,
                          char& existing_file_answer, const char* named) {
  for (bool first = true;; first = false) {
    if (first && named != nullptr) {
      // As if the name had been typed, but taken as it stands when it has
      // an extension of its own.
      set_file_name(state, named, extension_at(named) == std::string_view::npos ? ".dat" : "");
      if (!drive_ready(tk, named)) ask_name(tk, state, true);
    } else {
      ask_name(tk, state, true);
    }
    screen::message_line(tk, screen::kMessageRow, kReadingMessage);
    const char* name = state.file_name.data();
    std::string text;
    if (openable_name(name) && read_file_text(name, text, kMaxReturnFileBytes) == 0) {
      std::string backup;
      if (read_return_data(store, text, &backup).accepted) {
        if (const std::string bak = backup_name(state); !bak.empty()) (void)save_file_safely(bak.c_str(), backup);
        return 0;
      }
    }
    if (error_dialog(tk, kReadErrorMessage) == Choice::kRetry) continue;
    existing_file_answer = 'n';
    return -1;
  }
}

int save_return_data_file(screen::Toolkit& tk, const FieldStore& store, ReturnFileState& state, bool ask_for_name) {
  std::string text;
  write_return_data(store, text);
  for (;;) {
    if (ask_for_name) ask_name(tk, state, false);
    screen::clear_line(tk, screen::kMessageRow, kClearWidth);
    screen::message_line(tk, screen::kMessageRow, kSavingMessage);
    const char* name = state.file_name.data();
    if (openable_name(name) && save_file_safely(name, text) == 0) return 0;
    if (error_dialog(tk, kSaveErrorMessage) == Choice::kRetry) continue;
    return -1;
  }
}

}  // namespace fiscora::store
