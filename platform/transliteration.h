// Stand-ins for typed characters that code page 437 lacks: the nearest
// letters it has (Ł → L, Œ → OE, ő → o, “ → "), so that a name typed on a
// keyboard of today is kept as closely as the character set allows.
#pragma once

#include <string_view>

namespace fiscora::platform {

// The ASCII text that stands in for `code_point`, or "" when there is none
// (and for characters code page 437 has: those need no stand-in).
std::string_view stand_in_text(char32_t code_point);

}  // namespace fiscora::platform
