// The return form template and the line buffer it is read into. One buffer
// holds one form at a time: 310 slots of 79 characters and a terminator,
// 0-based line and column numbers. Column 0 is the marker column: "^" there
// makes a page mark, "^^" the end mark that closes the template.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fiscora::forms {

inline constexpr int kTemplateSlots = 310;
inline constexpr int kSlotBytes = 80;
inline constexpr int kSlotChars = kSlotBytes - 1;
// Characters of one template line that a read takes, its line feed included.
inline constexpr int kReadChars = 79;
// The most a file can hold that the reader still looks at: every slot takes
// at most 79 characters and the carriage return of a CR LF pair.
inline constexpr int kMaxTemplateFileBytes = kTemplateSlots * (kReadChars + 1);

inline constexpr char kMarkerChar = '^';

struct TemplateBuffer {
  std::array<std::array<char, kSlotBytes>, kTemplateSlots> slots{};
  // Lines read (the end mark included), grown by appended lines.
  int16_t line_count = 0;

  // Every slot 79 spaces and a terminator, no lines.
  void clear();
  // The text of line `line` up to its terminator; empty outside the slots.
  std::string_view line(int line) const;
  // The character at (line, col), or '\0' outside the line's text.
  char at(int line, int col) const;
  bool is_page_mark(int line) const { return at(line, 0) == kMarkerChar; }
  bool is_end_mark(int line) const { return is_page_mark(line) && at(line, 1) == kMarkerChar; }
  // A new blank line of kAppendedLineChars behind the last one, for what a
  // fill-in adds behind the template; false when the slots are full.
  bool append_line();
};

// An appended line is one character shorter than a line read from a template.
inline constexpr int kAppendedLineChars = 78;

// Reads a template from the text of a file. Returns the line count.
int load_template_text(std::string_view text, TemplateBuffer& buffer);

// Reads the template file `path`. Returns the line count, or -1 (and an
// empty buffer) when the file cannot be opened.
int load_template_file(const char* path, TemplateBuffer& buffer);

}  // namespace fiscora::forms
