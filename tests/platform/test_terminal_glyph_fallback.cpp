/*
 * Checks which curses line-drawing letter a PC character byte gets, and which ASCII character
 * stands in for it.
 */
#include <gtest/gtest.h>

#include "platform/terminal/glyph_fallback.h"

namespace fiscora::platform::terminal {
namespace {

// A letter of 0 means the byte has no line-drawing counterpart. Double and single frames share
// letters, 205 and 196 both giving 'q', but differ in ASCII as '=' and '-'.
TEST(TerminalGlyphFallback, FramesUseTheLineDrawingSet) {
  struct Case {
    uint8_t byte;
    char acs;
    char ascii;
  } cases[] = {
      {201, 'l', '+'}, {205, 'q', '='}, {187, 'k', '+'}, {186, 'x', '|'}, {200, 'm', '+'}, {188, 'j', '+'},
      {218, 'l', '+'}, {196, 'q', '-'}, {191, 'k', '+'}, {179, 'x', '|'}, {192, 'm', '+'}, {217, 'j', '+'},
      {197, 'n', '+'}, {195, 't', '+'}, {180, 'u', '+'}, {194, 'w', '+'}, {193, 'v', '+'},
      {219, '0', '#'}, {176, 'a', '#'}, {24, '-', '^'}, {25, '.', 'v'},  // scroll bar
      {220, 0, '_'}, {223, 0, '"'},                                      // logo halves
      {130, 0, 'e'}, {142, 0, 'A'}, {225, 0, 's'}, {255, 0, ' '}, {0, 0, ' '},
      {'A', 0, 'A'}, {'~', 0, '~'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(acs_letter(c.byte), c.acs) << int{c.byte};
    EXPECT_EQ(ascii_standin(c.byte), c.ascii) << int{c.byte};
  }
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int b = 0; b < 256; ++b) {
    const char standin = ascii_standin(static_cast<uint8_t>(b));
    EXPECT_TRUE(standin >= 0x20 && standin < 0x7F) << b;
  }
}

}  // namespace
}  // namespace fiscora::platform::terminal
