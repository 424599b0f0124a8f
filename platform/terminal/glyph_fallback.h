// How code page 437 characters are shown on a terminal whose character set
// cannot show them: through the terminal's own line-drawing set (the
// VT100 alternate character set that curses reaches with its ACS names),
// or else as a plain ASCII character that stands in for them. Pure.
#pragma once

#include <cstdint>

namespace fiscora::platform::terminal {

// The VT100 alternate-character-set letter for a CP437 byte ('q' for the
// horizontal lines, 'l' for the top-left corners, ...), or 0 when the set
// has nothing like it. Double lines share the single lines' letters.
char acs_letter(uint8_t cp437);

// A printable ASCII character that stands in for a CP437 byte: the byte
// itself for 32..126, the letter without its accent, '+' for corners and
// crossings, '-' and '|' for lines, and the like.
char ascii_standin(uint8_t cp437);

}  // namespace fiscora::platform::terminal
