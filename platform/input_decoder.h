// Turns the bytes a terminal sends (xterm and Linux console sequences, SGR
// mouse reports, UTF-8 text) into PC keyboard presses and mouse states.
// Pure: no terminal, no clock of its own; time is passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace fiscora::platform {

struct InputEvent {
  // kStandIn follows the keys typed for a character code page 437 lacks:
  // `stand_in` is what they spell, or "" when the character has no stand-in
  // (it then follows a key press with neither scan code nor character,
  // which nothing acts on).
  enum class Kind { kKey, kMenuKey, kMouse, kWheel, kStandIn };
  Kind kind = Kind::kKey;
  KeyPress key{};     // kKey
  int mouse_col = 0;  // kMouse: 1-based cell
  int mouse_row = 0;
  int mouse_buttons = 0;  // held after this report: bit 0 left, bit 1 right, bit 2 middle
  int wheel = 0;          // kWheel: -1 one notch up (away from the user), +1 down
  std::string stand_in;   // kStandIn
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// Reads one character of typed text from the front of `bytes` (its first
// byte is 0x80 or above): the bytes it takes, and whether the character is
// valid or the bytes end inside it.
struct TextRead {
  size_t length;
  bool incomplete;
  bool valid;
  char32_t code_point;
};
using TextReader = TextRead (*)(std::string_view bytes);

// UTF-8, the default text encoding: overlong forms, surrogates and values
// above U+10FFFF are broken.
TextRead read_utf8(std::string_view bytes);
// The text encoding of the process's locale (LC_CTYPE), through mbrtowc.
TextRead read_locale_text(std::string_view bytes);

class InputDecoder {
 public:
  // How typed text outside ASCII is read: UTF-8 unless told otherwise.
  void set_text_reader(TextReader reader) { read_text_ = reader != nullptr ? reader : read_utf8; }
  // Feeds bytes that arrived at `now_ms`; complete events are appended to `out`.
  void feed(std::string_view bytes, uint64_t now_ms, std::vector<InputEvent>& out);
  // Resolves a pending lone Escape once `escape_ms` passed without more
  // bytes, and drops an unfinished control sequence (a mouse report cut in
  // two by the way it came) whole once `sequence_ms` passed; the rest of
  // such a sequence that comes later still is skipped, never typed. Call it
  // when no input arrived for a while.
  void flush_timeout(uint64_t now_ms, std::vector<InputEvent>& out);
  // True while bytes wait for the rest of a sequence.
  bool pending() const { return !buffer_.empty(); }
  // When flush_timeout would act.
  uint64_t deadline_ms() const;
  void set_escape_ms(uint64_t ms) { escape_ms_ = ms; }
  void set_sequence_ms(uint64_t ms) { sequence_ms_ = ms; }
  // Bytes held back as the start of an unfinished sequence (never more than
  // a few dozen).
  size_t buffered_bytes() const { return buffer_.size(); }

 private:
  void decode_buffer(bool timed_out, std::vector<InputEvent>& out);
  // Decodes one item at the front of `s`; returns the bytes it used, or 0
  // when the item is incomplete (and `timed_out` is false).
  size_t decode_one(std::string_view s, bool timed_out, std::vector<InputEvent>& out);
  size_t decode_csi(std::string_view s, bool timed_out, std::vector<InputEvent>& out);
  size_t decode_ss3(std::string_view s, bool timed_out, std::vector<InputEvent>& out);
  void mouse_report(int code, int col, int row, bool release, std::vector<InputEvent>& out);

  // The buffer holds the start of a control sequence past its introducer
  // (ESC [ or ESC O and more), which is waited for longer than an Escape.
  bool holds_sequence() const;

  std::string buffer_;
  // An over-long or timed-out control sequence was dropped; its remaining
  // parameter bytes and its final byte are skipped as they arrive (those of
  // a timed-out one only until `skip_until_ms_`).
  bool skipping_sequence_ = false;
  uint64_t skip_until_ms_ = 0;
  uint64_t last_byte_ms_ = 0;
  uint64_t escape_ms_ = 25;
  uint64_t sequence_ms_ = 500;
  int mouse_buttons_ = 0;
  TextReader read_text_ = read_utf8;
};

}  // namespace fiscora::platform
