// Which mouse state a terminal's report leaves, given the part of the
// terminal that shows the screen. Pure, so that the rule can be tested.
#pragma once

#include "platform/console.h"

namespace fiscora::platform::terminal {

// A report at 1-based cell (col, row) with `buttons` held after it. Inside
// the shown area (80 columns, `shown_rows` rows) it gives its own state,
// the vertical position kept within min_y..max_y. Outside it nothing moves
// and no press counts: the pointer stays on the last cell it crossed
// inside, and only buttons released out there are taken, so that a button
// held from inside is not left down. False when the report changes nothing.
bool mouse_state_for_report(int col, int row, int buttons, int shown_rows, int min_y, int max_y,
                            const MouseRaw& last, MouseRaw& state);

}  // namespace fiscora::platform::terminal
