#include "platform/transliteration.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace fiscora::platform {
namespace {

TEST(StandInText, LettersOutsideTheCodePageKeepTheirNearestLetters) {
  const struct {
    char32_t code_point;
    const char* stand_in;
  } cases[] = {
      {U'Ł', "L"}, {U'ł', "l"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'ő', "o"},  {U'Ő', "O"}, {U'Ş', "S"},
      {U'ž', "z"}, {U'Ø', "O"}, {U'Þ', "TH"}, {U'Đ', "D"},  {U'ı', "i"},  {U'Ā', "A"}, {U'ǆ', "dz"},
      {U'Ẽ', "E"}, {U'“', "\""}, {U'’', "'"}, {U'–', "-"},  {U'…', "..."}, {U'€', "EUR"},
      // Code page 437 has these: no stand-in is needed.
      {U'ß', ""}, {U'é', ""}, {U'Ü', ""}, {U'a', ""},
      // Nothing near enough.
      {U'☃', ""}, {U'中', ""}, {0x1F600, ""}, {0x110000, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stand_in_text(c.code_point), c.stand_in) << static_cast<unsigned>(c.code_point);
  }
}

TEST(StandInText, EveryStandInIsPrintableAsciiAndOnlyForWhatTheCodePageLacks) {
  for (char32_t cp = 0xA0; cp < 0x2100; ++cp) {
    const std::string_view text = stand_in_text(cp);
    if (text.empty()) continue;
    // Only the glyphs of the control bytes (the section sign, the pilcrow)
    // are in the code page and still need one: typed, they would be keys.
    const auto byte = unicode_to_cp437(cp);
    EXPECT_TRUE(!byte || *byte < 0x20) << static_cast<unsigned>(cp);
    EXPECT_LE(text.size(), 3u) << static_cast<unsigned>(cp);
    for (const char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<unsigned>(cp);
  }
}

}  // namespace
}  // namespace fiscora::platform
