// Messages that stand on the message line until the next key, or for a
// while, and then give way to the screen's own help line: the reasons for
// refused entries and failed print jobs, and the first-time hints.
#pragma once

#include <string>
#include <string_view>

#include "screen/toolkit.h"

namespace fiscora::screen {

// Shows `text` centred on the message line now; the next key read (or,
// with `timeout_ms`, that much later) replaces it with `then_text`. The
// caller's window, text position, colours and cursor are kept. A mouse
// click ends it as a key does.
void show_until_key(Toolkit& tk, std::string_view text, std::string_view then_text, int timeout_ms = 0);

// The same where the caller's help line is not known: the next key puts
// back what the message line showed before.
void show_over_until_key(Toolkit& tk, std::string_view text);

// Says so when the key just read stood in for a typed character that code
// page 437 lacks: " That character is kept as L ", or kCannotStoreMessage
// when it could not be kept. It stands until the next key, or, in a line
// input, until the input ends: the keys typed after it belong to the same
// text.
void tell_stand_in(Toolkit& tk);
inline constexpr const char* kCannotStoreMessage = " That character cannot be stored ";
// What tell_stand_in says about the key just read, or "" when it stood for
// itself.
std::string stand_in_note(Toolkit& tk);
// Shows `text` centred on the row above the message line, for an input on
// the message line itself; the caller's window, position and colours stay.
void show_above_message_line(Toolkit& tk, std::string_view text);

// Puts the help line back at once when a passing message stands.
void end_passing_message(Toolkit& tk);

// Forgets a passing message without drawing (its screen is left).
inline void drop_passing_message(Toolkit& tk) { tk.passing.active = false; }

// Called by the key reads: a key arrived, or none did and the time may
// have run out.
void passing_message_tick(Toolkit& tk, bool key_arrived);

inline bool passing_message_active(const Toolkit& tk) { return tk.passing.active; }

}  // namespace fiscora::screen
