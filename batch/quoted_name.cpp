/*
 * Builds the quoted form in one pass from left to right, choosing for each position between
 * copying and escaping. Bytes from 0x80 up go through a strict UTF-8 decoder, whose answer is
 * either a whole character's length or 0.
 */
#include "batch/quoted_name.h"

#include <cstdint>

namespace fiscora::batch {

namespace {

void put_hex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

// The length of the UTF-8 character at the start of `s` that a terminal
// shows as a character, or 0 for a byte that must be escaped.
size_t shown_character(std::string_view s) {
  // `s` must not be empty; the caller's loop condition ensures that.
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t length = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A character cut off by the end of the name; this also keeps the loop below within `s`.
  if (s.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes need; C2 9B decodes to 0x9B, a C1
  // control.
  if (cp < kLeast[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || cp <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string quoted_name(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '"';
  size_t i = 0;
  while (i < name.size()) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x20 && c < 0x7F) {
      if (c == '"' || c == '\\') out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c >= 0x80) {
      if (const size_t length = shown_character(name.substr(i))) {
        out.append(name.substr(i, length));
        i += length;
        continue;
      }
      // Only this byte is consumed, so the next is judged afresh: E2 41 gives \xE2A.
      put_hex(out, c);
      ++i;
      continue;
    }
    switch (c) {
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\v': out += "\\v"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      // DEL comes here too, being below 0x80.
      default: put_hex(out, c); break;
    }
    ++i;
  }
  out += '"';
  return out;
}

}  // namespace fiscora::batch
