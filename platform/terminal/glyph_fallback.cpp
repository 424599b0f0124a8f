#include "platform/terminal/glyph_fallback.h"

#include <string_view>

namespace fiscora::platform::terminal {

namespace {

// Bytes 0..31: the console's glyphs for control codes (0 is a blank).
constexpr std::string_view kLowStandins = " oo******o*mf***><|!PS_|^v><L-^v";
// Bytes 128..255.
constexpr std::string_view kHighStandins =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?" "?!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||\""
    "asGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(kLowStandins.size() == 32 && kHighStandins.size() == 128);

}  // namespace

char acs_letter(uint8_t b) {
  switch (b) {
    case 196: case 205: return 'q';                      // horizontal lines
    case 179: case 186: return 'x';                      // vertical lines
    case 218: case 201: case 213: case 214: return 'l';  // top-left corners
    case 191: case 187: case 184: case 183: return 'k';  // top-right corners
    case 192: case 200: case 212: case 211: return 'm';  // bottom-left corners
    case 217: case 188: case 190: case 189: return 'j';  // bottom-right corners
    case 195: case 204: case 198: case 199: return 't';  // tees pointing right
    case 180: case 185: case 181: case 182: return 'u';  // tees pointing left
    case 194: case 203: case 209: case 210: return 'w';  // tees pointing down
    case 193: case 202: case 207: case 208: return 'v';  // tees pointing up
    case 197: case 206: case 216: case 215: return 'n';  // crossings
    case 176: case 177: case 178: return 'a';            // shades
    case 219: case 254: return '0';                      // full block, square
    case 248: return 'f';                                // degree
    case 241: return 'g';                                // plus-minus
    case 7: case 249: case 250: return '~';              // bullets
    case 243: return 'y';                                // less or equal
    case 242: return 'z';                                // greater or equal
    case 227: return '{';                                // pi
    case 156: return '}';                                // pound sign
    case 24: case 30: return '-';                        // up arrows
    case 25: case 31: return '.';                        // down arrows
    case 26: case 16: return '+';                        // right arrows
    case 27: case 17: return ',';                        // left arrows
    case 4: return '`';                                  // diamond
    default: return 0;
  }
}

char ascii_standin(uint8_t b) {
  if (b < 32) return kLowStandins[b];
  if (b < 127) return static_cast<char>(b);
  if (b == 127) return '^';
  return kHighStandins[b - 128];
}

}  // namespace fiscora::platform::terminal
