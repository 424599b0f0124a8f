// The one-row line input and the yes/no prompt.
#pragma once

#include <string_view>

#include "screen/toolkit.h"

namespace fiscora::screen {

// Collects a line in screen row `row`, columns first_col .. end_col - 1,
// after `prompt`. Returns the line buffer's text; the one-character text
// "\x1b" when Escape was pressed. Control characters other than Enter,
// Backspace and Escape, and function and cursor keys, add nothing.
//
// With `discard_waiting` set, keys that were waiting when the input began
// are dropped (answers to a prompt the user had not seen yet). A field entry
// clears it: there the entry began with a key the user typed, and every key
// typed after that one belongs to the entry, however fast it came.
const char* line_input(Toolkit& tk, std::string_view prompt, int row, int first_col, int end_col,
                       bool discard_waiting = true);

// Waits at (row, col) of the standard window for c0, c1 or c2 (either case),
// or a click on the columns 6, 5, 4 left of it; a right click answers c2.
// With `escape_answers`, Escape answers too: the result is then Escape (27).
char yes_no_prompt(Toolkit& tk, int row, int col, char c0, char c1, char c2, bool escape_answers = false);

}  // namespace fiscora::screen
