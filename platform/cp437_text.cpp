/*
 * Converts code page 437 bytes to UTF-8 through a table of ready-made sequences, and separately
 * marks line controls in printout text. The pointer version does the conversion; the string
 * versions make room for the worst case, call it and trim the result. Marking converts nothing:
 * its output is still code page 437.
 */
#include "platform/cp437_text.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"

namespace fiscora::platform {

namespace {

// Every byte's glyph as UTF-8, built once from the code page's table.
struct Utf8Glyph {
  // Not NUL-terminated; length tells how many of the bytes count.
  char bytes[3];
  uint8_t length;
};

std::array<Utf8Glyph, 256> make_glyphs() {
  std::array<Utf8Glyph, 256> glyphs{};
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = cp437_to_unicode(static_cast<uint8_t>(b));
    Utf8Glyph& g = glyphs[static_cast<size_t>(b)];
    // Code page 437 has nothing beyond the Basic Multilingual Plane.
    if (cp < 0x80) {
      g.bytes[0] = static_cast<char>(cp);
      g.length = 1;
    } else if (cp < 0x800) {
      // Byte 130 is U+00E9 and becomes C3 A9.
      g.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
      g.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
      g.length = 2;
    } else {
      g.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
      g.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      g.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
      g.length = 3;
    }
  }
  return glyphs;
}

const std::array<Utf8Glyph, 256>& glyphs() {
  // Built on the first call and shared by later ones.
  static const std::array<Utf8Glyph, 256> table = make_glyphs();
  return table;
}

bool plain_ascii(unsigned char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

char* put_cp437_as_utf8(std::string_view cp437, char* out) {
  const std::array<Utf8Glyph, 256>& table = glyphs();
  const auto* p = reinterpret_cast<const unsigned char*>(cp437.data());
  const unsigned char* const end = p + cp437.size();
  while (p < end) {
    // A run of printable ASCII is its own UTF-8: one copy.
    const unsigned char* run = p;
    while (run < end && plain_ascii(*run)) ++run;
    if (run > p) {
      std::memcpy(out, p, static_cast<size_t>(run - p));
      out += run - p;
      p = run;
      continue;
    }
    const Utf8Glyph& g = table[*p++];
    // Copying a fixed three bytes may write past the glyph's length, which the caller's room of
    // three bytes per input byte allows. The next write starts at the glyph's real end and covers
    // the surplus.
    std::memcpy(out, g.bytes, 3);  // the table's entries are three bytes long
    out += g.length;
  }
  return out;
}

void append_cp437_as_utf8(std::string_view cp437, std::string& out) {
  const size_t old = out.size();
  out.resize(old + cp437_utf8_bound(cp437.size()));
  // The address is taken after the resize, which may have moved the string's storage.
  char* end = put_cp437_as_utf8(cp437, out.data() + old);
  out.resize(static_cast<size_t>(end - out.data()));
}

std::string cp437_as_utf8(std::string_view cp437) {
  std::string out;
  append_cp437_as_utf8(cp437, out);
  return out;
}

// For "a", line feed, "b" the loop stops at i = 1, appends "a", NUL and the line feed, and sets
// from to 2; the "b" follows after the loop.
void append_marking_line_controls(std::string_view text, std::string& out) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!is_line_control(text[i])) continue;
    out.append(text.substr(from, i - from));
    out += '\0';
    out += text[i];
    from = i + 1;
  }
  out.append(text.substr(from));
}

}  // namespace fiscora::platform
