// Code page 437: every byte's Unicode character, and back.
#pragma once

#include <cstdint>
#include <optional>

namespace fiscora::platform {

// The Unicode code point shown for a CP437 byte. Bytes 1..31 and 127 are
// the console's glyphs (smileys, arrows, the house); byte 0 shows as a blank.
char32_t cp437_to_unicode(uint8_t byte);

// The CP437 byte for a Unicode code point, when code page 437 has it.
std::optional<uint8_t> unicode_to_cp437(char32_t code_point);

}  // namespace fiscora::platform
