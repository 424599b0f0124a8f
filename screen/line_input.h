// The one-row line input and the yes/no prompt.
#pragma once

#include <string_view>

#include "screen/toolkit.h"

namespace fiscora::screen {

// Collects a line in screen row `row`, columns first_col .. end_col - 1,
// after `prompt`. Returns the line buffer's text; the one-character text
// "\x1b" when Escape was pressed.
const char* line_input(Toolkit& tk, std::string_view prompt, int row, int first_col, int end_col);

// Waits at (row, col) of the standard window for c0, c1 or c2 (either case),
// or a click on the columns 6, 5, 4 left of it; a right click answers c2.
char yes_no_prompt(Toolkit& tk, int row, int col, char c0, char c1, char c2);

}  // namespace fiscora::screen
