/*
 * Translates between code page 437 bytes and Unicode code points. Byte to Unicode indexes two
 * fixed tables and passes printable ASCII through. The way back searches a third, sorted table,
 * which is built from the other two at compile time, so a glyph is changed in one place only. A
 * few look-alike code points are added for the way back alone.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace fiscora::platform {
namespace {

// Bytes 0..31 and 127: the glyphs the PC console shows for control codes.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
};
constexpr char32_t kHouse = 0x2302;

// Bytes 128..255: accented letters, box drawing, blocks, Greek and maths.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

struct Reverse {
  char32_t code_point;
  uint8_t byte;
};

// Characters typed as a look-alike of a code page glyph: Greek beta and mu
// for the sharp s and micro sign, the ohm sign for omega.
constexpr std::array<Reverse, 3> kAliases = {{{0x03B2, 225}, {0x03BC, 230}, {0x2126, 234}}};

// Every non-ASCII glyph with its byte, sorted by code point for the lookup.
constexpr size_t kReverseSize = 31 + 1 + 128 + kAliases.size();
// Holds 31 low glyphs, the house, 128 high glyphs and 3 aliases, 163 entries in all. kReverseSize
// must match what the loops write: spare entries would stay zero and sort to the front as code
// point 0.
constexpr std::array<Reverse, kReverseSize> kReverse = [] {
  std::array<Reverse, kReverseSize> table{};
  size_t n = 0;
  // Starts at 1 because byte 0 shows as a blank, and a blank has to come back as byte 32.
  for (size_t i = 1; i < kLowGlyphs.size(); ++i) table[n++] = {kLowGlyphs[i], static_cast<uint8_t>(i)};
  table[n++] = {kHouse, 127};
  for (size_t i = 0; i < kHighHalf.size(); ++i) table[n++] = {kHighHalf[i], static_cast<uint8_t>(128 + i)};
  for (const Reverse& alias : kAliases) table[n++] = alias;
  std::sort(table.begin(), table.end(),
            [](const Reverse& a, const Reverse& b) { return a.code_point < b.code_point; });
  return table;
}();

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
  if (byte < 32) return kLowGlyphs[byte];
  if (byte < 127) return byte;
  if (byte == 127) return kHouse;
  // Byte 225 reads index 97, the sharp s (0x00DF). A typed Greek beta (0x03B2) also becomes 225,
  // so an alias does not survive a round trip.
  return kHighHalf[byte - 128];
}

std::optional<uint8_t> unicode_to_cp437(char32_t code_point) {
  // Control code points are not passed through: U+000A finds no entry and gives nullopt, while the
  // glyph U+25D9 gives byte 10.
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<uint8_t>(code_point);
  const auto it = std::lower_bound(
      kReverse.begin(), kReverse.end(), code_point,
      [](const Reverse& entry, char32_t value) { return entry.code_point < value; });
  // lower_bound stops at the first entry that is not smaller, which may be a different, larger
  // code point.
  if (it == kReverse.end() || it->code_point != code_point) return std::nullopt;
  return it->byte;
}

}  // namespace fiscora::platform
