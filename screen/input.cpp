/*
 * Turns console keys and mouse readings into the key codes and cell positions the screens work
 * with. The mouse functions go through ensure_mouse, which sets the mouse up on first use, and do
 * nothing much without one. tk.mouse.last holds the state already dealt with, so mouse_poll
 * reports only changes. read_key_code also serves passing messages, which the other two key
 * functions leave alone.
 */
#include "screen/input.h"

#include "screen/passing_message.h"

namespace fiscora::screen {

namespace {

constexpr int kMouseRows = platform::kScreenRows;

void ensure_mouse(Toolkit& tk) {
  MouseState& m = tk.mouse;
  if (m.initialised) return;
  // Set before the reset, so that an absent mouse is not looked for again at every call.
  m.initialised = true;
  const int buttons = tk.console.mouse_reset();
  if (buttons == 0) {
    m.present = false;
    return;
  }
  m.present = true;
  m.buttons = buttons;
  tk.console.mouse_set_vertical_range(0, kMouseRows * 8 - 1);
  tk.console.mouse_show();
  m.last = tk.console.mouse_read();
}

MouseEvent to_event(const platform::MouseRaw& raw) { return MouseEvent{raw.x / 8 + 1, raw.y / 8 + 1, raw.buttons}; }

int code_of(platform::Console& con, bool waiting) {
  if (!waiting) return con.shift_state() == platform::kMenuKeyShiftWord ? kMenuKey : kKeyNone;
  const platform::KeyPress key = con.read_key();
  // Scan codes from 69 on are Num Lock, Scroll Lock and the keypad, which
  // never give characters.
  if (key.ch != 0 && key.scan < 69) return key.ch;
  // Only the low four bits choose the group. Scan code 59 gives 315 with none set, 571 with 1, 2
  // or both, 827 with 4, 1083 with 8, and 1339 for a mix such as 12.
  switch (key.shift & 0x0F) {
    case 0: return 256 + key.scan;
    case 1:
    case 2:
    case 3: return 512 + key.scan;
    case 4: return 768 + key.scan;
    case 8: return 1024 + key.scan;
    default: return 1280 + key.scan;  // other combinations: a code of their own
  }
}

}  // namespace

int read_key_code(Toolkit& tk) {
  // A passing message that gives way after a while: the wait for a key
  // ends by then.
  tk.console.wake_at(passing_message_active(tk) ? tk.passing.until_ms : 0);
  const int code = key_code(tk);
  tk.console.wake_at(0);
  if (passing_message_active(tk)) passing_message_tick(tk, code != kKeyNone);
  if (code != kKeyNone) tell_stand_in(tk);
  return code;
}

int key_code(Toolkit& tk) { return code_of(tk.console, tk.console.key_waiting()); }

int read_key_code_at_once(Toolkit& tk) { return code_of(tk.console, tk.console.key_ready()); }

int mouse_wheel(Toolkit& tk) {
  ensure_mouse(tk);
  return tk.mouse.present ? tk.console.mouse_wheel() : 0;
}

// A move, a press and a release each count as a change; without one, event is left untouched.
int mouse_poll(Toolkit& tk, MouseEvent& event) {
  ensure_mouse(tk);
  if (!tk.mouse.present) return 0;
  const platform::MouseRaw raw = tk.console.mouse_read();
  if (raw == tk.mouse.last) return 0;
  tk.mouse.last = raw;
  event = to_event(raw);
  if (raw.buttons != 0 && passing_message_active(tk)) end_passing_message(tk);
  return 1;
}

// Leaves tk.mouse.last alone, so a change seen here is still reported by the next mouse_poll.
int mouse_position(Toolkit& tk, MouseEvent& event) {
  ensure_mouse(tk);
  if (!tk.mouse.present) {
    event.buttons = 0;
    return 0;
  }
  event = to_event(tk.console.mouse_read());
  return 1;
}

void mouse_state_seen(Toolkit& tk) {
  ensure_mouse(tk);
  if (tk.mouse.present) tk.mouse.last = tk.console.mouse_read();
}

void pointer_show(Toolkit& tk) {
  ensure_mouse(tk);
  if (tk.mouse.present) tk.console.mouse_show();
}

void pointer_hide(Toolkit& tk) {
  ensure_mouse(tk);
  if (tk.mouse.present) tk.console.mouse_hide();
}

void pointer_place(Toolkit& tk, int col, int row) {
  ensure_mouse(tk);
  // Reverses to_event: column 10 becomes 72, and 72 / 8 + 1 is 10 again.
  if (tk.mouse.present) tk.console.mouse_set_position((col - 1) * 8, (row - 1) * 8);
}

}  // namespace fiscora::screen
