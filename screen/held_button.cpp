#include "screen/held_button.h"

namespace fiscora::screen {

bool held_button_due(HeldButton& held, int buttons, uint64_t now_ms) {
  if (buttons == 0) {
    held.buttons = 0;
    return false;
  }
  if (buttons != held.buttons) {
    held.buttons = buttons;
    held.due_ms = now_ms + kHeldButtonFirstRepeatMs;
    return true;
  }
  if (now_ms < held.due_ms) return false;
  // A pass that came late repeats once, not once for every step missed.
  held.due_ms += kHeldButtonRepeatMs;
  if (held.due_ms <= now_ms) held.due_ms = now_ms + kHeldButtonRepeatMs;
  return true;
}

}  // namespace fiscora::screen
