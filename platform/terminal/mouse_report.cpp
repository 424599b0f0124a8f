/*
 * Turns a 1-based cell report into a mouse position at 8 units per cell, or, outside the shown
 * area, into a release at the last position.
 */
#include "platform/terminal/mouse_report.h"

#include <algorithm>

#include "platform/screen_buffer.h"

namespace fiscora::platform::terminal {

bool mouse_state_for_report(int col, int row, int buttons, int shown_rows, int min_y, int max_y,
                            const MouseRaw& last, MouseRaw& state) {
  buttons &= 7;
  if (col >= 1 && col <= kScreenCols && row >= 1 && row <= shown_rows) {
    state = MouseRaw{(col - 1) * 8, std::clamp((row - 1) * 8, min_y, max_y), buttons};
    return true;
  }
  // Last 3 and reported 6 keep 2: bit 0 was released, the press of bit 2 is ignored.
  const int kept = last.buttons & buttons;
  if (kept == last.buttons) return false;
  state = MouseRaw{last.x, last.y, kept};
  return true;
}

}  // namespace fiscora::platform::terminal
