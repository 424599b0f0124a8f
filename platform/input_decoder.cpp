#include "platform/input_decoder.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/transliteration.h"

namespace fiscora::platform {
namespace {

constexpr uint8_t kEsc = 0x1B;
// A control sequence still unfinished at this length is dropped.
constexpr size_t kMaxSequence = 32;
// Bytes taken into the working buffer at a time; always more than the
// longest unfinished item it may keep (kMaxSequence, a mouse report, UTF-8).
constexpr size_t kBufferLimit = 64;
// Parameter values are clamped here: nothing larger means anything.
constexpr int kMaxParam = 10000;

// Modifier bits as terminals report them (the modifier parameter minus 1).
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;
constexpr int kModMeta = 8;

constexpr uint8_t kScanEnter = 28;
constexpr uint8_t kScanEscape = 1;
constexpr uint8_t kScanBackspace = 14;
constexpr uint8_t kScanTab = 15;
constexpr uint8_t kScanSpace = 57;

// PC scan codes of the US keyboard by ASCII character 0x20..0x7E.
constexpr std::array<uint8_t, 95> kAsciiScan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  // ' '..'/'
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10,                          // '0'..'9'
    39, 39, 51, 13, 52, 53, 3,                                       // ':'..'@'
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // 'A'..'M'
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // 'N'..'Z'
    26, 43, 27, 7,  12, 41,                                          // '['..'`'
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // 'a'..'m'
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // 'n'..'z'
    26, 43, 27, 41,                                                  // '{'..'~'
};

uint8_t letter_scan(uint8_t ctrl_code) { return kAsciiScan['a' - 0x20 + ctrl_code - 1]; }

// The key a single byte below 0x80 stands for (not Escape).
KeyPress plain_key(uint8_t b) {
  switch (b) {
    case 0: return {3, 0, kShiftCtrl};  // Ctrl+2 / Ctrl+Space
    case 8:
    case 0x7F: return {kScanBackspace, 8, 0};
    case 9: return {kScanTab, 9, 0};
    case 13: return {kScanEnter, 13, 0};
    case 28: return {43, 28, 0};
    case 29: return {27, 29, 0};
    case 30: return {7, 30, 0};
    case 31: return {12, 31, 0};
    default: break;
  }
  if (b < 27) return {letter_scan(b), b, 0};
  return {kAsciiScan[b - 0x20], b, 0};
}

// The same key with Alt held, as ESC followed by the byte reports it.
KeyPress alt_key(uint8_t b) {
  switch (b) {
    case 8:
    case 0x7F: return {kScanBackspace, 0, kShiftAlt};
    case 9: return {165, 0, kShiftAlt};
    case 13: return {kScanEnter, 0, kShiftAlt};
    case ' ': return {kScanSpace, ' ', kShiftAlt};
    default: break;
  }
  if (b < 0x20) return {plain_key(b).scan, 0, static_cast<uint8_t>(kShiftAlt | kShiftCtrl)};
  uint8_t scan = kAsciiScan[b - 0x20];
  if (scan >= 2 && scan <= 13) scan = static_cast<uint8_t>(scan + 118);  // digit row: 120..131
  return {scan, 0, kShiftAlt};
}

// Function, cursor and keypad keys.
enum Key : uint8_t {
  kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete, kCenter, kTab,
  kPadMinus, kPadPlus, kPadStar, kPadSlash, kPadEnter,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kKeyCount
};

// Scan code and character of each key: plain, with Shift, with Ctrl, with Alt.
struct KeyForms {
  std::array<uint8_t, 4> scan;
  std::array<uint8_t, 4> ch;
};

constexpr std::array<KeyForms, kKeyCount> kKeyForms = {{
    {{72, 72, 141, 152}, {}},               // Up
    {{80, 80, 145, 160}, {}},               // Down
    {{75, 75, 115, 155}, {}},               // Left
    {{77, 77, 116, 157}, {}},               // Right
    {{71, 71, 119, 151}, {}},               // Home
    {{79, 79, 117, 159}, {}},               // End
    {{73, 73, 132, 153}, {}},               // Page Up
    {{81, 81, 118, 161}, {}},               // Page Down
    {{82, 82, 146, 162}, {}},               // Insert
    {{83, 83, 147, 163}, {}},               // Delete
    {{76, 76, 143, 76}, {}},                // keypad 5
    {{15, 15, 148, 165}, {9, 0, 0, 0}},     // Tab
    {{74, 74, 142, 74}, {}},                // keypad minus
    {{78, 78, 144, 78}, {}},                // keypad plus
    {{55, 55, 150, 55}, {'*', '*', 0, 0}},  // keypad star
    {{53, 53, 149, 164}, {'/', '/', 0, 0}}, // keypad slash
    {{28, 28, 28, 166}, {13, 13, 10, 0}},   // keypad Enter
    {{59, 84, 94, 104}, {}},                // F1
    {{60, 85, 95, 105}, {}},
    {{61, 86, 96, 106}, {}},
    {{62, 87, 97, 107}, {}},
    {{63, 88, 98, 108}, {}},
    {{64, 89, 99, 109}, {}},
    {{65, 90, 100, 110}, {}},
    {{66, 91, 101, 111}, {}},
    {{67, 92, 102, 112}, {}},               // F9 (the menu key)
    {{68, 93, 103, 113}, {}},               // F10 (the menu key)
    {{133, 135, 137, 139}, {}},             // F11
    {{134, 136, 138, 140}, {}},             // F12
}};

void push_key(std::vector<InputEvent>& out, KeyPress key) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKey;
  event.key = key;
  out.push_back(event);
}

// A key with terminal modifier bits. Alt wins over Ctrl over Shift for the
// scan code; every modifier held shows in the flags, so combinations never
// look like a single modifier.
void push_special(std::vector<InputEvent>& out, Key key, int mods) {
  if (key == kF9 || key == kF10) {
    InputEvent event;
    event.kind = InputEvent::Kind::kMenuKey;
    out.push_back(event);
    return;
  }
  uint8_t flags = 0;
  if (mods & kModShift) flags |= kShiftLeft;
  if (mods & kModCtrl) flags |= kShiftCtrl;
  if (mods & (kModAlt | kModMeta)) flags |= kShiftAlt;
  const size_t form = (mods & (kModAlt | kModMeta)) ? 3 : (mods & kModCtrl) ? 2 : (mods & kModShift) ? 1 : 0;
  push_key(out, KeyPress{kKeyForms[key].scan[form], kKeyForms[key].ch[form], flags});
}

// Reads "n;n;..." parameters; false when anything else is in them.
bool parse_params(std::string_view text, std::array<int, 4>& values, size_t& count) {
  values.fill(0);
  count = 0;
  if (text.empty()) return true;
  count = 1;
  for (const char c : text) {
    if (c == ';') {
      if (count == values.size()) return false;
      ++count;
    } else if (c >= '0' && c <= '9') {
      int& v = values[count - 1];
      v = std::min(kMaxParam, v * 10 + (c - '0'));
    } else {
      return false;
    }
  }
  return true;
}

// Modifier bits from a modifier parameter (1 or absent: none); -1 if invalid.
int modifier_bits(int param) {
  if (param == 0) return 0;
  if (param > 16) return -1;
  return param - 1;
}

// Keys whose CSI sequence ends in a letter (ESC [ A, ESC [ 1 ; 5 A, ...).
bool csi_letter_key(uint8_t final, Key& key) {
  switch (final) {
    case 'A': key = kUp; return true;
    case 'B': key = kDown; return true;
    case 'C': key = kRight; return true;
    case 'D': key = kLeft; return true;
    case 'E':
    case 'G': key = kCenter; return true;
    case 'F': key = kEnd; return true;
    case 'H': key = kHome; return true;
    case 'P': key = kF1; return true;
    case 'Q': key = kF2; return true;
    case 'R': key = kF3; return true;
    case 'S': key = kF4; return true;
    case 'Z': key = kTab; return true;  // back tab: Shift+Tab
    default: return false;
  }
}

// Keys of ESC [ n ~ (xterm and the Linux console; on the console Shift+F3..F10
// send the codes 25..34).
bool tilde_key(int number, Key& key, int& extra_mods) {
  struct Entry {
    uint8_t number;
    Key key;
    bool shift;
  };
  static constexpr std::array<Entry, 28> kTable = {{
      {1, kHome, false},  {2, kInsert, false}, {3, kDelete, false}, {4, kEnd, false},
      {5, kPageUp, false}, {6, kPageDown, false}, {7, kHome, false}, {8, kEnd, false},
      {11, kF1, false},   {12, kF2, false},    {13, kF3, false},    {14, kF4, false},
      {15, kF5, false},   {17, kF6, false},    {18, kF7, false},    {19, kF8, false},
      {20, kF9, false},   {21, kF10, false},   {23, kF11, false},   {24, kF12, false},
      {25, kF3, true},    {26, kF4, true},     {28, kF5, true},     {29, kF6, true},
      {31, kF7, true},    {32, kF8, true},     {33, kF9, true},     {34, kF10, true},
  }};
  for (const Entry& e : kTable) {
    if (e.number == number) {
      key = e.key;
      extra_mods = e.shift ? kModShift : 0;
      return true;
    }
  }
  return false;
}

// Keys of ESC O x: cursor and function keys, and the application keypad.
bool ss3_key(uint8_t final, Key& key) {
  switch (final) {
    case 'A': key = kUp; return true;
    case 'B': key = kDown; return true;
    case 'C': key = kRight; return true;
    case 'D': key = kLeft; return true;
    case 'E':
    case 'u': key = kCenter; return true;
    case 'F':
    case 'q': key = kEnd; return true;
    case 'H':
    case 'w': key = kHome; return true;
    case 'P': key = kF1; return true;
    case 'Q': key = kF2; return true;
    case 'R': key = kF3; return true;
    case 'S': key = kF4; return true;
    case 'M': key = kPadEnter; return true;
    case 'j': key = kPadStar; return true;
    case 'k': key = kPadPlus; return true;
    case 'l':
    case 'n': key = kDelete; return true;
    case 'm': key = kPadMinus; return true;
    case 'o': key = kPadSlash; return true;
    case 'p': key = kInsert; return true;
    case 'r': key = kDown; return true;
    case 's': key = kPageDown; return true;
    case 't': key = kLeft; return true;
    case 'v': key = kRight; return true;
    case 'x': key = kUp; return true;
    case 'y': key = kPageUp; return true;
    default: return false;
  }
}

bool is_param_byte(uint8_t c) { return c >= 0x20 && c <= 0x3F; }
bool is_final_byte(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

TextRead read_utf8(std::string_view s) {
  const auto lead = static_cast<uint8_t>(s[0]);
  size_t need = 0;
  char32_t cp = 0;
  uint8_t lo = 0x80;
  uint8_t hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    cp = lead & 0x0Fu;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    cp = lead & 0x07u;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {1, false, false, 0};
  }
  for (size_t i = 1; i < need; ++i) {
    if (i >= s.size()) return {i, true, false, 0};
    const auto c = static_cast<uint8_t>(s[i]);
    if (c < lo || c > hi) return {i, false, false, 0};
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  return {need, false, true, cp};
}

TextRead read_locale_text(std::string_view s) {
  std::mbstate_t state{};
  wchar_t wc = 0;
  const size_t n = std::mbrtowc(&wc, s.data(), s.size(), &state);
  if (n == static_cast<size_t>(-2)) return {s.size(), true, false, 0};
  if (n == static_cast<size_t>(-1) || n == 0) return {1, false, false, 0};
  return {n, false, true, static_cast<char32_t>(wc)};
}

void InputDecoder::feed(std::string_view bytes, uint64_t now_ms, std::vector<InputEvent>& out) {
  // Bytes left from an earlier burst whose wait ran out are settled first.
  if (!buffer_.empty() || skipping_sequence_) flush_timeout(now_ms, out);
  if (bytes.empty()) return;
  last_byte_ms_ = now_ms;
  buffer_.reserve(kBufferLimit);
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t take = std::min(kBufferLimit - buffer_.size(), bytes.size() - pos);
    buffer_.append(bytes.substr(pos, take));
    pos += take;
    decode_buffer(false, out);
  }
}

bool InputDecoder::holds_sequence() const {
  if (buffer_.size() < 3 || static_cast<uint8_t>(buffer_[0]) != kEsc) return false;
  if (buffer_[1] != '[' && buffer_[1] != 'O') return false;
  // Parameter bytes only so far (a mouse report's "<0;10", a key's "1;5").
  for (size_t i = 2; i < buffer_.size(); ++i)
    if (!is_param_byte(static_cast<uint8_t>(buffer_[i]))) return false;
  return true;
}

uint64_t InputDecoder::deadline_ms() const {
  if (buffer_.empty() && skipping_sequence_) return skip_until_ms_;
  return last_byte_ms_ + (holds_sequence() ? sequence_ms_ : escape_ms_);
}

void InputDecoder::flush_timeout(uint64_t now_ms, std::vector<InputEvent>& out) {
  if (now_ms < deadline_ms()) return;
  // An unfinished sequence goes whole; what is still to come of it is
  // skipped for a while, so that its bytes never read as typed keys.
  const bool cut_sequence = holds_sequence();
  skipping_sequence_ = false;
  decode_buffer(true, out);
  if (cut_sequence) {
    // The rest is looked for as long again after the wait.
    skipping_sequence_ = true;
    skip_until_ms_ = last_byte_ms_ + 2 * sequence_ms_;
  }
}

void InputDecoder::decode_buffer(bool timed_out, std::vector<InputEvent>& out) {
  const std::string_view all(buffer_);
  size_t i = 0;
  while (i < all.size()) {
    if (skipping_sequence_) {
      const auto c = static_cast<uint8_t>(all[i]);
      if (is_param_byte(c)) {
        ++i;
        continue;
      }
      skipping_sequence_ = false;
      if (is_final_byte(c)) ++i;
      continue;
    }
    const size_t used = decode_one(all.substr(i), timed_out, out);
    if (used == 0) break;
    i += used;
  }
  buffer_.erase(0, i);
}

size_t InputDecoder::decode_one(std::string_view s, bool timed_out, std::vector<InputEvent>& out) {
  const auto b = static_cast<uint8_t>(s[0]);
  if (b == kEsc) {
    if (s.size() == 1) {
      if (!timed_out) return 0;
      push_key(out, KeyPress{kScanEscape, kEsc, 0});
      return 1;
    }
    const auto c = static_cast<uint8_t>(s[1]);
    if (c == kEsc) {  // Escape pressed twice: the second one starts afresh
      push_key(out, KeyPress{kScanEscape, kEsc, 0});
      return 1;
    }
    if (c == '[') return decode_csi(s, timed_out, out);
    if (c == 'O') return decode_ss3(s, timed_out, out);
    if (c < 0x80) {
      push_key(out, alt_key(c));
      return 2;
    }
    // Alt with a character outside ASCII has no PC key: dropped together.
    const TextRead r = read_text_(s.substr(1));
    if (r.incomplete && !timed_out) return 0;
    return 1 + r.length;
  }
  if (b < 0x80) {
    push_key(out, plain_key(b));
    return 1;
  }
  const TextRead r = read_text_(s);
  if (r.incomplete && !timed_out) return 0;
  if (r.valid) {
    // Characters that would read as control keys (the glyphs of bytes
    // 1..31) are not typed text.
    const std::optional<uint8_t> byte = unicode_to_cp437(r.code_point);
    if (byte && *byte >= 0x20) {
      push_key(out, KeyPress{0, *byte, 0});
    } else {
      // Kept as its nearest letters, or refused; either way it is said.
      const std::string_view text = byte ? std::string_view() : stand_in_text(r.code_point);
      if (text.empty()) push_key(out, KeyPress{});
      for (const char c : text) push_key(out, KeyPress{0, static_cast<uint8_t>(c), 0});
      InputEvent notice;
      notice.kind = InputEvent::Kind::kStandIn;
      notice.stand_in = std::string(text);
      out.push_back(std::move(notice));
    }
  }
  return r.length;
}

size_t InputDecoder::decode_csi(std::string_view s, bool timed_out, std::vector<InputEvent>& out) {
  const size_t n = s.size();
  const auto at = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  if (n == 2) {
    if (!timed_out) return 0;
    push_key(out, alt_key('['));
    return 2;
  }
  if (at(2) == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (n == 3) return timed_out ? 3 : 0;
    const uint8_t c = at(3);
    if (c < 0x20 || c > 0x7E) return 3;  // broken: the byte is read again
    if (c >= 'A' && c <= 'E') push_special(out, static_cast<Key>(kF1 + (c - 'A')), 0);
    return 4;
  }
  size_t j = 2;
  while (j < n && is_param_byte(at(j))) ++j;
  if (j == n) {
    if (n >= kMaxSequence && !timed_out) {
      skipping_sequence_ = true;
      skip_until_ms_ = last_byte_ms_ + sequence_ms_;
      return n;
    }
    return timed_out ? n : 0;
  }
  const uint8_t final = at(j);
  if (!is_final_byte(final)) return j;  // interrupted: the byte is read again
  // As long as one dropped unfinished: the same whether it came whole or in pieces.
  if (j >= kMaxSequence) return j + 1;
  const std::string_view params = s.substr(2, j - 2);

  if (final == 'M' && params.empty()) {  // legacy mouse report: ESC [ M b x y
    if (n < j + 4) return timed_out ? n : 0;
    const int code = at(j + 1) - 32;
    const int col = at(j + 2) - 32;
    const int row = at(j + 3) - 32;
    // This form reports a release as button 3, without saying which one.
    if (code >= 0) mouse_report(code, col, row, false, out);
    return j + 4;
  }

  std::array<int, 4> v{};
  size_t count = 0;
  if ((final == 'M' || final == 'm') && !params.empty() && params[0] == '<') {  // SGR mouse
    if (parse_params(params.substr(1), v, count) && count == 3) {
      mouse_report(v[0], v[1], v[2], final == 'm', out);
    }
    return j + 1;
  }
  if (!parse_params(params, v, count)) return j + 1;

  Key key{};
  if (final == '~') {
    int extra = 0;
    if (count < 1 || count > 2 || !tilde_key(v[0], key, extra)) return j + 1;
    const int mods = modifier_bits(count == 2 ? v[1] : 0);
    if (mods >= 0) push_special(out, key, mods | extra);
    return j + 1;
  }
  if (csi_letter_key(final, key)) {
    int mods = 0;
    if (count == 2 && v[0] <= 1) {
      mods = modifier_bits(v[1]);
    } else if (count > 1 || (count == 1 && v[0] > 1)) {
      mods = -1;
    }
    if (mods < 0) return j + 1;
    if (final == 'Z') mods |= kModShift;
    push_special(out, key, mods);
  }
  return j + 1;
}

size_t InputDecoder::decode_ss3(std::string_view s, bool timed_out, std::vector<InputEvent>& out) {
  const size_t n = s.size();
  const auto at = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  if (n == 2) {
    if (!timed_out) return 0;
    push_key(out, alt_key('O'));
    return 2;
  }
  // Some terminals put a modifier parameter here: ESC O 2 P, ESC O 1 ; 5 A.
  constexpr size_t kMaxSs3 = 8;
  size_t j = 2;
  while (j < n && j < kMaxSs3 && ((at(j) >= '0' && at(j) <= '9') || at(j) == ';')) ++j;
  if (j == n) return timed_out ? n : 0;
  const uint8_t final = at(j);
  if (!is_final_byte(final)) return j;  // interrupted: the byte is read again
  std::array<int, 4> v{};
  size_t count = 0;
  if (!parse_params(s.substr(2, j - 2), v, count)) return j + 1;
  const int mods = modifier_bits(count == 0 ? 0 : v[count - 1]);
  if (mods < 0) return j + 1;
  Key key{};
  if (ss3_key(final, key)) {
    push_special(out, key, mods);
  } else if (final == 'X') {  // keypad "=": there is no such PC key, it types "="
    push_key(out, plain_key('='));
  }
  return j + 1;
}

void InputDecoder::mouse_report(int code, int col, int row, bool release,
                                std::vector<InputEvent>& out) {
  if (col < 1 || row < 1) return;
  if (code & 128) return;  // extra buttons
  if (code & 64) {
    // The wheel: buttons 4 and 5 (up, down); 6 and 7 tilt it sideways.
    if (release || (code & 3) > 1) return;
    InputEvent event;
    event.kind = InputEvent::Kind::kWheel;
    event.mouse_col = col;
    event.mouse_row = row;
    event.mouse_buttons = mouse_buttons_;
    event.wheel = (code & 1) ? 1 : -1;
    out.push_back(event);
    return;
  }
  // Terminal buttons 0 left, 1 middle, 2 right; 3 means none (or a release
  // of all in the legacy report).
  static constexpr std::array<int, 3> kButtonBits = {1, 4, 2};
  const int button = code & 3;
  if (button == 3) {
    mouse_buttons_ = 0;
  } else if ((code & 32) == 0) {
    if (release) {
      mouse_buttons_ &= ~kButtonBits[button];
    } else {
      mouse_buttons_ |= kButtonBits[button];
    }
  }
  InputEvent event;
  event.kind = InputEvent::Kind::kMouse;
  event.mouse_col = col;
  event.mouse_row = row;
  event.mouse_buttons = mouse_buttons_;
  out.push_back(event);
}

}  // namespace fiscora::platform
