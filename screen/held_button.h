// The pace of a held mouse button: its action once at the press, again
// after a first wait and then at a steady rate while the button stays down,
// as a key held on the keyboard repeats. The time is the console's clock,
// so the pace is the same on any machine however fast the polling loop.
#pragma once

#include <cstdint>

namespace fiscora::screen {

inline constexpr int kHeldButtonFirstRepeatMs = 400;
inline constexpr int kHeldButtonRepeatMs = 50;

struct HeldButton {
  int buttons = 0;      // the buttons of the press being paced; 0 none
  uint64_t due_ms = 0;  // when its action is due again
};

// Called in every pass of a polling loop with the buttons the mouse reports
// held now: true when the action is due in this pass. A new press (or
// another combination of buttons) acts at once.
bool held_button_due(HeldButton& held, int buttons, uint64_t now_ms);

}  // namespace fiscora::screen
