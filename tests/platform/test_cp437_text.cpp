#include "platform/cp437_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/printer_destination.h"

namespace fiscora::platform {
namespace {

TEST(Cp437Text, EveryByteIsItsGlyph) {
  const struct {
    std::string cp437;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"Form 1040 ~", "Form 1040 ~"},
      {"\xC9\xCD\xBB", "\u2554\u2550\u2557"},  // box drawing
      {"\x82\xE1\xFF", "\u00E9\u00DF\u00A0"},
      {"\f\r\n\x1B\x7F\x01", "\u2640\u266A\u25D9\u2190\u2302\u263A"},  // controls as their stand-ins
      {std::string("a\0b", 3), "a b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_as_utf8(c.cp437), c.utf8) << c.utf8;
    std::string out = "x";
    append_cp437_as_utf8(c.cp437, out);
    EXPECT_EQ(out, "x" + c.utf8);
    EXPECT_LE(c.utf8.size(), cp437_utf8_bound(c.cp437.size()));
  }
}

// A line's own controls, marked as text, print as glyphs; the printout's
// line and page ends stay controls.
TEST(Cp437Text, MarkedLineControlsPrintAsGlyphs) {
  std::string printout;
  append_marking_line_controls("A\fB\rC\nD\x1B", printout);
  printout += "\n\f";
  EXPECT_EQ(printer_text(printout), "A\u2640B\u266AC\u25D9D\u2190\n\f");
}

}  // namespace
}  // namespace fiscora::platform
