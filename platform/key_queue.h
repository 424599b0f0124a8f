// The keyboard buffer shared by both consoles: key presses and menu-key
// presses in arrival order, the one-character push-back, and the blocking
// character read's "0, then scan code" for extended keys.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/console.h"

namespace fiscora::platform {

class KeyQueue {
 public:
  void push(KeyPress key) { items_.push_back(Item{false, key, {}}); }
  // A press of the menu key: reported once by the shift state, not as a key.
  void push_menu_key() { items_.push_back(Item{true, {}, {}}); }
  // The key pushed last ends the keys typed for a character the code page
  // lacks; they spell `stand_in` ("" when it has none).
  void note_stand_in(std::string stand_in);
  // Whether the key read last (or pushed back after it) carries such a
  // note, and what it says.
  bool last_stood_in(std::string& stand_in) const;

  // A key (not a menu-key press) is at the head, or a character is pushed back.
  bool key_waiting() const;
  KeyPress read_key();
  // 0x0228 once when a menu-key press is at the head (it is taken), else 0x0200.
  uint16_t shift_state();
  // Next character for the blocking read, if any is available now.
  std::optional<int> read_char();
  void push_back_char(int ch) {
    pushed_back_ = ch & 0xFF;
    pushed_back_note_ = last_note_;
  }
  void discard(bool keep_pushed_back);
  // Takes the keys up to and including the first Escape; false, and
  // nothing taken, when no Escape is waiting.
  bool take_through_escape();
  bool empty() const { return items_.empty() && !pushed_back_ && !pending_scan_; }
  size_t size() const { return items_.size(); }

 private:
  struct Item {
    bool menu_key;
    KeyPress key;
    std::optional<std::string> note;
  };
  std::deque<Item> items_;
  std::optional<int> pushed_back_;
  std::optional<int> pending_scan_;
  std::optional<std::string> last_note_;
  std::optional<std::string> pushed_back_note_;
};

// A key code of the program (character, 256/512/768/1024 + scan code, 552)
// as the keypress that produces it; used by tests and scripted input.
KeyPress keypress_for_code(int code);

}  // namespace fiscora::platform
