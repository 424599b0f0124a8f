/*
 * Hands out keys in a fixed order: the pushed-back character, then the scan code still owed by
 * read_char, then the queued items. A menu-key press at the head hides the keys behind it from
 * key_waiting and read_key until shift_state takes it, while read_char throws it away. A key's
 * note moves to last_note_ when the key is read.
 */
#include "platform/key_queue.h"

#include <cstddef>

namespace fiscora::platform {

bool KeyQueue::key_waiting() const {
  if (pushed_back_ || pending_scan_) return true;
  return !items_.empty() && !items_.front().menu_key;
}

void KeyQueue::note_stand_in(std::string stand_in) {
  if (!items_.empty() && !items_.back().menu_key) items_.back().note = std::move(stand_in);
}

bool KeyQueue::last_stood_in(std::string& stand_in) const {
  if (!last_note_) return false;
  stand_in = *last_note_;
  return true;
}

KeyPress KeyQueue::read_key() {
  if (pushed_back_) {
    const int ch = *pushed_back_;
    pushed_back_.reset();
    // The move leaves the source optional still holding a value, so it must be reset or a stale
    // note would remain.
    last_note_ = std::move(pushed_back_note_);
    pushed_back_note_.reset();
    return KeyPress{0, static_cast<uint8_t>(ch), 0};
  }
  // last_note_ stays as it is, since this scan code completes a key whose note read_char has
  // already stored.
  if (pending_scan_) {
    const int scan = *pending_scan_;
    pending_scan_.reset();
    return KeyPress{static_cast<uint8_t>(scan), 0, 0};
  }
  last_note_.reset();
  if (items_.empty() || items_.front().menu_key) return KeyPress{};
  const KeyPress key = items_.front().key;
  last_note_ = std::move(items_.front().note);
  items_.pop_front();
  return key;
}

uint16_t KeyQueue::shift_state() {
  if (!pushed_back_ && !pending_scan_ && !items_.empty() && items_.front().menu_key) {
    items_.pop_front();
    last_note_.reset();
    return kMenuKeyShiftWord;
  }
  return 0x0200;
}

std::optional<int> KeyQueue::read_char() {
  if (pushed_back_) {
    const int ch = *pushed_back_;
    pushed_back_.reset();
    last_note_ = std::move(pushed_back_note_);
    pushed_back_note_.reset();
    return ch;
  }
  if (pending_scan_) {
    const int scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  while (!items_.empty() && items_.front().menu_key) items_.pop_front();
  if (items_.empty()) return std::nullopt;
  const KeyPress key = items_.front().key;
  last_note_ = std::move(items_.front().note);
  items_.pop_front();
  // Keypad keys (scan 69 and above) never give characters.
  if (key.ch != 0 && key.scan < 69) return key.ch;
  // A key with scan 72 and character '8' gives 0 now and 72 on the next read.
  pending_scan_ = key.scan;
  return 0;
}

void KeyQueue::discard(bool keep_pushed_back) {
  items_.clear();
  pending_scan_.reset();
  last_note_.reset();
  if (!keep_pushed_back) {
    pushed_back_.reset();
    pushed_back_note_.reset();
  }
}

bool KeyQueue::take_through_escape() {
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.menu_key || item.key.ch != 27 || item.key.shift != 0) continue;
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return true;
  }
  return false;
}

// Code 571 is 2 * 256 + 59, so it becomes scan 59 with left Shift. Zero and negative codes give an
// empty key press. The menu-key code 552 must be handled before this call, or it would become scan
// 40 with left Shift.
KeyPress keypress_for_code(int code) {
  if (code > 0 && code < 256) return KeyPress{0, static_cast<uint8_t>(code), 0};
  const int scan = code & 0xFF;
  switch (code >> 8) {
    case 1: return KeyPress{static_cast<uint8_t>(scan), 0, 0};
    case 2: return KeyPress{static_cast<uint8_t>(scan), 0, kShiftLeft};
    case 3: return KeyPress{static_cast<uint8_t>(scan), 0, kShiftCtrl};
    case 4: return KeyPress{static_cast<uint8_t>(scan), 0, kShiftAlt};
    default: return KeyPress{};
  }
}

}  // namespace fiscora::platform
