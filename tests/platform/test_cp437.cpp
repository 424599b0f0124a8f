#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace fiscora::platform {
namespace {

TEST(Cp437Test, EveryByteHasItsOwnCharacterAndMapsBack) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
    seen.insert(u);
    if (b == 0) continue;  // the blank of byte 0 reads back as the space
    EXPECT_EQ(unicode_to_cp437(u), std::optional<uint8_t>(static_cast<uint8_t>(b))) << "byte " << b;
  }
  // Byte 0 and the space share U+0020; every other byte is distinct.
  EXPECT_EQ(seen.size(), 255u);
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(unicode_to_cp437(U' '), std::optional<uint8_t>(32));
}

TEST(Cp437Test, AsciiIsItself) {
  for (char32_t c = 32; c < 127; ++c) {
    EXPECT_EQ(cp437_to_unicode(static_cast<uint8_t>(c)), c);
    EXPECT_EQ(unicode_to_cp437(c), std::optional<uint8_t>(static_cast<uint8_t>(c)));
  }
}

// The published code page 437, sixteen bytes a row. Bytes 1..31 and 127 are
// the glyphs the PC console shows for control codes; byte 0 shows as a blank
// and byte 255 is the no-break space. The frames, lines and blocks the
// program draws are all in rows 0xB0..0xDF.
TEST(Cp437Test, WholeTableIsCodePage437) {
  constexpr std::u32string_view kRows[16] = {
      U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
      U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
      U" !\"#$%&'()*+,-./",
      U"0123456789:;<=>?",
      U"@ABCDEFGHIJKLMNO",
      U"PQRSTUVWXYZ[\\]^_",
      U"`abcdefghijklmno",
      U"pqrstuvwxyz{|}~⌂",
      U"ÇüéâäàåçêëèïîìÄÅ",
      U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
      U"áíóúñÑªº¿⌐¬½¼¡«»",
      U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
      U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
      U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
      U"α\u00DFΓπΣσ\u00B5τΦΘ\u03A9δ∞φε∩",
      U"≡±≥≤⌠⌡÷≈°\u2219\u00B7√ⁿ²■\u00A0",
  };
  for (int b = 0; b < 256; ++b) {
    const std::u32string_view row = kRows[b / 16];
    ASSERT_EQ(row.size(), 16u) << "row " << b / 16;
    EXPECT_EQ(static_cast<uint32_t>(cp437_to_unicode(static_cast<uint8_t>(b))),
              static_cast<uint32_t>(row[static_cast<size_t>(b % 16)]))
        << "byte " << b;
  }
}

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    uint8_t byte;
    char32_t code_point;
  };
  const Case cases[] = {
      {1, U'☺'},   {2, U'☻'},   {3, U'♥'},   {6, U'♠'},   {7, U'•'},   {8, U'◘'},   {10, U'◙'},
      {13, U'♪'},  {15, U'☼'},  {16, U'►'},  {17, U'◄'},  {19, U'‼'},  {20, U'¶'},  {21, U'§'},
      {23, U'↨'},  {24, U'↑'},  {27, U'←'},  {28, U'∟'},  {29, U'↔'},  {30, U'▲'},  {31, U'▼'},
      {127, U'⌂'}, {128, U'Ç'}, {129, U'ü'}, {130, U'é'}, {154, U'Ü'}, {158, U'₧'}, {159, U'ƒ'},
      {169, U'⌐'}, {176, U'░'}, {178, U'▓'}, {179, U'│'}, {186, U'║'}, {187, U'╗'}, {188, U'╝'},
      {196, U'─'}, {197, U'┼'}, {200, U'╚'}, {201, U'╔'}, {205, U'═'}, {206, U'╬'}, {218, U'┌'},
      {219, U'█'}, {220, U'▄'}, {223, U'▀'}, {224, U'α'}, {225, U'\u00DF'}, {227, U'π'}, {228, U'Σ'},
      {230, U'\u00B5'}, {234, U'\u03A9'}, {236, U'∞'}, {240, U'≡'}, {241, U'±'}, {246, U'÷'}, {248, U'°'},
      {249, U'∙'}, {250, U'·'}, {251, U'√'}, {252, U'ⁿ'}, {253, U'²'}, {254, U'■'}, {255, 0x00A0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.byte), c.code_point) << "byte " << int{c.byte};
  }
}

TEST(Cp437Test, CharactersOutsideTheCodePage) {
  // Control code points are not characters; the others simply do not exist here.
  for (const char32_t u : {char32_t{0}, char32_t{9}, char32_t{13}, char32_t{31}, char32_t{127},
                           char32_t{0x80}, char32_t{0x9B}, U'€', U'ł', U'😀', char32_t{0x110000}}) {
    EXPECT_EQ(unicode_to_cp437(u), std::nullopt) << "U+" << std::hex << static_cast<uint32_t>(u);
  }
  // Look-alikes typed for the sharp s, micro and omega.
  EXPECT_EQ(unicode_to_cp437(U'\u03B2'), std::optional<uint8_t>(225));
  EXPECT_EQ(unicode_to_cp437(U'\u03BC'), std::optional<uint8_t>(230));
  EXPECT_EQ(unicode_to_cp437(U'\u2126'), std::optional<uint8_t>(234));
}

}  // namespace
}  // namespace fiscora::platform
