#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace fiscora::platform {

// Readable failure output.
static void PrintTo(const InputEvent& e, std::ostream* os) {
  switch (e.kind) {
    case InputEvent::Kind::kKey:
      *os << "Key{scan " << int{e.key.scan} << ", ch " << int{e.key.ch} << ", shift " << int{e.key.shift} << "}";
      break;
    case InputEvent::Kind::kMenuKey: *os << "MenuKey"; break;
    case InputEvent::Kind::kMouse:
      *os << "Mouse{" << e.mouse_col << "," << e.mouse_row << " buttons " << e.mouse_buttons << "}";
      break;
    case InputEvent::Kind::kWheel:
      *os << "Wheel{" << e.mouse_col << "," << e.mouse_row << " notch " << e.wheel << "}";
      break;
    case InputEvent::Kind::kStandIn: *os << "StandIn{\"" << e.stand_in << "\"}"; break;
  }
}

namespace {

constexpr int S = kShiftLeft;
constexpr int C = kShiftCtrl;
constexpr int A = kShiftAlt;

InputEvent K(int scan, int ch, int shift = 0) {
  InputEvent e;
  e.key = KeyPress{static_cast<uint8_t>(scan), static_cast<uint8_t>(ch), static_cast<uint8_t>(shift)};
  return e;
}
InputEvent Menu() {
  InputEvent e;
  e.kind = InputEvent::Kind::kMenuKey;
  return e;
}
InputEvent Wheel(int col, int row, int notch, int buttons = 0) {
  InputEvent e;
  e.kind = InputEvent::Kind::kWheel;
  e.mouse_col = col;
  e.mouse_row = row;
  e.mouse_buttons = buttons;
  e.wheel = notch;
  return e;
}
// The note after the keys typed for a character the code page lacks.
InputEvent StandIn(const char* text) {
  InputEvent e;
  e.kind = InputEvent::Kind::kStandIn;
  e.stand_in = text;
  return e;
}
// The key that stands for a character that cannot be kept at all.
InputEvent Nothing() { return K(0, 0); }

InputEvent Mouse(int col, int row, int buttons) {
  InputEvent e;
  e.kind = InputEvent::Kind::kMouse;
  e.mouse_col = col;
  e.mouse_row = row;
  e.mouse_buttons = buttons;
  return e;
}

// Decodes `bytes` in one feed, or one byte per feed, all at the same moment,
// then lets the Escape wait run out.
std::vector<InputEvent> decode(const std::string& bytes, bool byte_by_byte) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  if (byte_by_byte) {
    for (const char c : bytes) decoder.feed(std::string(1, c), 0, out);
  } else {
    decoder.feed(bytes, 0, out);
  }
  decoder.flush_timeout(1000, out);
  EXPECT_FALSE(decoder.pending());
  return out;
}

// The program's key code as the layer above computes it from a key press;
// -1 for modifier combinations it leaves open.
int program_code(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::kMenuKey) return 552;
  if (e.key.ch != 0 && e.key.scan < 69) return e.key.ch;
  switch (e.key.shift & 0x0F) {
    case 0: return 256 + e.key.scan;
    case 1:
    case 2:
    case 3: return 512 + e.key.scan;
    case 4: return 768 + e.key.scan;
    case 8: return 1024 + e.key.scan;
    default: return -1;
  }
}

struct Case {
  const char* bytes;
  std::vector<InputEvent> events;
};

void check_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string bytes(c.bytes);
    EXPECT_EQ(decode(bytes, false), c.events) << "whole: " << testing::PrintToString(bytes);
    EXPECT_EQ(decode(bytes, true), c.events) << "split: " << testing::PrintToString(bytes);
  }
}

TEST(InputDecoderTest, CharacterKeys) {
  check_cases({
      {"a", {K(30, 'a')}},
      {"A", {K(30, 'A')}},
      {"1", {K(2, '1')}},
      {" ", {K(57, ' ')}},
      {"~", {K(41, '~')}},
      {"\r", {K(28, 13)}},
      {"\t", {K(15, 9)}},
      {"\x7f", {K(14, 8)}},
      {"\b", {K(14, 8)}},
      {"\x01", {K(30, 1)}},
      {"\x1a", {K(44, 26)}},
      {"\x1b", {K(1, 27)}},
      {"\x1b\x1b", {K(1, 27), K(1, 27)}},
      {"ab\r", {K(30, 'a'), K(48, 'b'), K(28, 13)}},
  });
}

TEST(InputDecoderTest, XtermCursorAndFunctionKeys) {
  check_cases({
      {"\x1b[A", {K(72, 0)}},   {"\x1b[B", {K(80, 0)}},   {"\x1b[C", {K(77, 0)}},
      {"\x1b[D", {K(75, 0)}},   {"\x1bOA", {K(72, 0)}},   {"\x1bOB", {K(80, 0)}},
      {"\x1bOC", {K(77, 0)}},   {"\x1bOD", {K(75, 0)}},   {"\x1b[H", {K(71, 0)}},
      {"\x1b[F", {K(79, 0)}},   {"\x1bOH", {K(71, 0)}},   {"\x1bOF", {K(79, 0)}},
      {"\x1b[2~", {K(82, 0)}},  {"\x1b[3~", {K(83, 0)}},  {"\x1b[5~", {K(73, 0)}},
      {"\x1b[6~", {K(81, 0)}},  {"\x1bOP", {K(59, 0)}},   {"\x1bOQ", {K(60, 0)}},
      {"\x1bOR", {K(61, 0)}},   {"\x1bOS", {K(62, 0)}},   {"\x1b[15~", {K(63, 0)}},
      {"\x1b[17~", {K(64, 0)}}, {"\x1b[18~", {K(65, 0)}}, {"\x1b[19~", {K(66, 0)}},
      {"\x1b[23~", {K(133, 0)}}, {"\x1b[24~", {K(134, 0)}},
      // F9 and F10 are the menu key, whatever is held with them.
      {"\x1b[20~", {Menu()}},   {"\x1b[21~", {Menu()}},   {"\x1b[21;2~", {Menu()}},
      {"\x1b[20;5~", {Menu()}},
  });
}

TEST(InputDecoderTest, LinuxConsoleKeys) {
  check_cases({
      {"\x1b[[A", {K(59, 0)}}, {"\x1b[[B", {K(60, 0)}}, {"\x1b[[C", {K(61, 0)}},
      {"\x1b[[D", {K(62, 0)}}, {"\x1b[[E", {K(63, 0)}}, {"\x1b[1~", {K(71, 0)}},
      {"\x1b[4~", {K(79, 0)}}, {"\x1b[G", {K(76, 0)}},
      // Shift+F3..F10 come as further function key numbers.
      {"\x1b[25~", {K(86, 0, S)}}, {"\x1b[32~", {K(91, 0, S)}}, {"\x1b[34~", {Menu()}},
  });
}

TEST(InputDecoderTest, ModifiedKeysGiveThePcScanCodes) {
  check_cases({
      {"\x1b[Z", {K(15, 0, S)}},
      {"\x1b[1;2A", {K(72, 0, S)}},
      {"\x1b[1;2D", {K(75, 0, S)}},
      // Ctrl
      {"\x1b[1;5D", {K(115, 0, C)}}, {"\x1b[1;5C", {K(116, 0, C)}}, {"\x1b[1;5F", {K(117, 0, C)}},
      {"\x1b[6;5~", {K(118, 0, C)}}, {"\x1b[1;5H", {K(119, 0, C)}}, {"\x1b[5;5~", {K(132, 0, C)}},
      {"\x1b[1;5A", {K(141, 0, C)}}, {"\x1b[1;5B", {K(145, 0, C)}}, {"\x1b[2;5~", {K(146, 0, C)}},
      {"\x1b[3;5~", {K(147, 0, C)}},
      // Alt
      {"\x1b[1;3H", {K(151, 0, A)}}, {"\x1b[1;3A", {K(152, 0, A)}}, {"\x1b[5;3~", {K(153, 0, A)}},
      {"\x1b[1;3D", {K(155, 0, A)}}, {"\x1b[1;3C", {K(157, 0, A)}}, {"\x1b[1;3F", {K(159, 0, A)}},
      {"\x1b[1;3B", {K(160, 0, A)}}, {"\x1b[6;3~", {K(161, 0, A)}}, {"\x1b[2;3~", {K(162, 0, A)}},
      {"\x1b[3;3~", {K(163, 0, A)}}, {"\x1b[1;9A", {K(152, 0, A)}},  // Meta counts as Alt
      // Function keys
      {"\x1b[1;2P", {K(84, 0, S)}}, {"\x1bO2P", {K(84, 0, S)}}, {"\x1b[15;2~", {K(88, 0, S)}},
      {"\x1b[1;5Q", {K(95, 0, C)}}, {"\x1b[19;5~", {K(101, 0, C)}}, {"\x1b[1;3S", {K(107, 0, A)}},
      {"\x1b[18;3~", {K(110, 0, A)}}, {"\x1b[23;2~", {K(135, 0, S)}}, {"\x1b[24;2~", {K(136, 0, S)}},
      {"\x1b[23;5~", {K(137, 0, C)}}, {"\x1b[24;5~", {K(138, 0, C)}}, {"\x1b[23;3~", {K(139, 0, A)}},
      {"\x1b[24;3~", {K(140, 0, A)}},
      // Combinations keep every flag.
      {"\x1b[1;6A", {K(141, 0, S | C)}}, {"\x1b[1;4D", {K(155, 0, S | A)}},
  });
}

TEST(InputDecoderTest, EscapeThenCharacterIsAlt) {
  check_cases({
      {"\x1bp", {K(25, 0, A)}},  {"\x1bP", {K(25, 0, A)}},  {"\x1bq", {K(16, 0, A)}},
      {"\x1b" "a", {K(30, 0, A)}},  {"\x1bl", {K(38, 0, A)}},  {"\x1bz", {K(44, 0, A)}},
      {"\x1bm", {K(50, 0, A)}},  {"\x1b" "1", {K(120, 0, A)}}, {"\x1b" "9", {K(128, 0, A)}},
      {"\x1b" "0", {K(129, 0, A)}}, {"\x1b-", {K(130, 0, A)}}, {"\x1b=", {K(131, 0, A)}},
      {"\x1b\r", {K(28, 0, A)}}, {"\x1b\x7f", {K(14, 0, A)}}, {"\x1b\x01", {K(30, 0, A | C)}},
      {"\x1b\xc3\xa9", {}},  // Alt with a non-ASCII character: no PC key
  });
}

TEST(InputDecoderTest, KeypadKeysGiveNoDigits) {
  check_cases({
      {"\x1bOx", {K(72, 0)}}, {"\x1bOr", {K(80, 0)}}, {"\x1bOt", {K(75, 0)}}, {"\x1bOv", {K(77, 0)}},
      {"\x1bOw", {K(71, 0)}}, {"\x1bOq", {K(79, 0)}}, {"\x1bOy", {K(73, 0)}}, {"\x1bOs", {K(81, 0)}},
      {"\x1bOp", {K(82, 0)}}, {"\x1bOu", {K(76, 0)}}, {"\x1bOn", {K(83, 0)}}, {"\x1bOm", {K(74, 0)}},
      {"\x1bOk", {K(78, 0)}}, {"\x1bOM", {K(28, 13)}}, {"\x1bOj", {K(55, '*')}},
      {"\x1bOo", {K(53, '/')}}, {"\x1b[E", {K(76, 0)}},
  });
}

TEST(InputDecoderTest, ProgramKeyCodes) {
  struct CodeCase {
    const char* bytes;
    int code;
  };
  const CodeCase cases[] = {
      {"\r", 13},       {"\x1b", 27},       {"\x1bOP", 315},  {"\x1b[11~", 315}, {"\x1b[A", 328},
      {"\x1b[5~", 329}, {"\x1b[D", 331},    {"\x1b[C", 333},  {"\x1b[B", 336},   {"\x1b[6~", 337},
      {"\x1bOx", 328},  {"\x1bOm", 330},    {"\x1bOk", 334},  {"\x1bOn", 339},   {"\x1b[Z", 527},
      {"\x1bp", 1049},  {"\x1b[1;5D", 883}, {"\x1b[21~", 552}, {"\x7f", 8},      {"\t", 9},
      {"\xc3\xa9", 130},
  };
  for (const CodeCase& c : cases) {
    const std::vector<InputEvent> events = decode(c.bytes, false);
    ASSERT_EQ(events.size(), 1u) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(program_code(events[0]), c.code) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(InputDecoderTest, ModifierCombinationsNeverGiveADispatchedCode) {
  struct KeySeq {
    const char* number;
    char final;
  };
  const KeySeq keys[] = {{"1", 'A'}, {"1", 'B'}, {"1", 'C'}, {"1", 'D'}, {"1", 'H'},
                         {"1", 'F'}, {"5", '~'}, {"6", '~'}, {"11", '~'}, {"1", 'P'}};
  const int dispatched[] = {13, 27, 315, 328, 329, 331, 333, 336, 337, 552};
  for (const KeySeq& key : keys) {
    for (int m = 2; m <= 16; ++m) {
      const std::string seq = std::string("\x1b[") + key.number + ";" + std::to_string(m) + key.final;
      const std::vector<InputEvent> events = decode(seq, false);
      ASSERT_EQ(events.size(), 1u) << seq.substr(1);
      const int code = program_code(events[0]);
      for (const int d : dispatched) EXPECT_NE(code, d) << seq.substr(1);
      // Shift, Alt (or Meta, which counts as Alt) and Ctrl held.
      const int mods = m - 1;
      const int held = (mods & 1) + ((mods & 4) ? 1 : 0) + ((mods & 10) ? 1 : 0);
      const bool single = held == 1;
      if (!single) {
        EXPECT_EQ(code, -1) << seq.substr(1);
      }
    }
  }
}

TEST(InputDecoderTest, MouseReports) {
  check_cases({
      // left press, drag, release
      {"\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m", {Mouse(10, 5, 1), Mouse(11, 5, 1), Mouse(11, 5, 0)}},
      // SGR button 2 is the right button, 1 the middle one
      {"\x1b[<2;1;1M\x1b[<2;1;1m", {Mouse(1, 1, 2), Mouse(1, 1, 0)}},
      {"\x1b[<1;80;25M", {Mouse(80, 25, 4)}},
      {"\x1b[<0;3;3M\x1b[<2;3;3M\x1b[<0;3;3m", {Mouse(3, 3, 1), Mouse(3, 3, 3), Mouse(3, 3, 2)}},
      {"\x1b[<35;7;8M", {Mouse(7, 8, 0)}},          // motion with nothing held
      {"\x1b[<16;2;2M", {Mouse(2, 2, 1)}},          // Ctrl+click is a click
      // the wheel: up and down, with Ctrl, a button held, tilted sideways
      {"\x1b[<64;5;5M\x1b[<65;5;6M", {Wheel(5, 5, -1), Wheel(5, 6, 1)}},
      {"\x1b[<80;5;5M\x1b[<0;2;2M\x1b[<65;2;2M", {Wheel(5, 5, -1), Mouse(2, 2, 1), Wheel(2, 2, 1, 1)}},
      {"\x1b[<66;5;5M\x1b[<67;5;5M\x1b[<64;5;5m", {}},
      {"\x1b[M`!!\x1b[Ma!!", {Wheel(1, 1, -1), Wheel(1, 1, 1)}},  // legacy form
      {"\x1b[<0;0;5M\x1b[<0;5M\x1b[<0;1;1;1M", {}},  // broken reports
      {"\x1b[M !!\x1b[M#\"!", {Mouse(1, 1, 1), Mouse(2, 1, 0)}},  // legacy form
  });
}

TEST(InputDecoderTest, Utf8Text) {
  check_cases({
      {"\xc3\xa9", {K(0, 130)}},          // é
      {"\xe2\x96\x88", {K(0, 219)}},      // █
      {"\xe2\x89\xa1", {K(0, 240)}},      // ≡
      {"\xc2\xa0", {K(0, 255)}},          // no-break space
      {"\xe2\x8c\x82", {K(0, 127)}},      // ⌂
      // Outside the code page: kept as the nearest letters, and said so.
      {"\xc5\x81", {K(0, 'L'), StandIn("L")}},                       // Ł
      {"\xc5\x92", {K(0, 'O'), K(0, 'E'), StandIn("OE")}},           // Œ
      {"\xc5\x91", {K(0, 'o'), StandIn("o")}},                       // ő
      {"\xc3\x9f", {K(0, 225)}},                                     // ß is in it
      {"\xe2\x82\xac", {K(0, 'E'), K(0, 'U'), K(0, 'R'), StandIn("EUR")}},  // €
      {"\xe2\x80\x9c" "A\xe2\x80\x9d", {K(0, '"'), StandIn("\""), K(30, 'A'), K(0, '"'), StandIn("\"")}},
      {"M\xc3\x9cLLER-\xc5\x81", {K(50, 'M'), K(0, 154), K(38, 'L'), K(38, 'L'), K(18, 'E'), K(19, 'R'),
                                   K(12, '-'), K(0, 'L'), StandIn("L")}},
      // No stand-in: a key that nothing acts on, and the note says so.
      {"\xe2\x98\xba", {Nothing(), StandIn("")}},  // ☺ would read as Ctrl+A
      {"\xf0\x9f\x98\x80", {Nothing(), StandIn("")}},  // emoji
      {"\xc3" "a", {K(30, 'a')}},         // lead byte without its continuation
      {"\xa9\xff\xf5", {}},               // stray bytes
      {"\xc0\xaf\xe0\x80\xaf", {}},       // overlong forms
      {"\xed\xa0\x80", {}},               // surrogate
      {"\xe2\x96", {}},                   // cut short
      {"x\xc3\xa9y", {K(45, 'x'), K(0, 130), K(21, 'y')}},
  });
}

// A single-byte character set as a locale's reader would give it.
TextRead latin1(std::string_view s) {
  return {1, false, true, static_cast<char32_t>(static_cast<uint8_t>(s[0]))};
}

TEST(InputDecoderTest, TextInTheLocalesCharacterSet) {
  InputDecoder decoder;
  decoder.set_text_reader(latin1);
  std::vector<InputEvent> out;
  // e acute, u umlaut, pound sign, then a byte code page 437 lacks (the
  // registered sign, kept as "(R)") and one that would read as a control
  // key (nothing stands in for it).
  decoder.feed("\xe9\xfc\xa3\xae\x9b" "a\x1b[A", 0, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{K(0, 130), K(0, 129), K(0, 156), K(0, '('), K(0, 'R'), K(0, ')'),
                                          StandIn("(R)"), Nothing(), StandIn(""), K(30, 'a'), K(72, 0)}));
  // Bytes that would be a broken UTF-8 sequence are letters of their own here.
  out.clear();
  decoder.feed("\xc4\xe4", 0, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{K(0, 142), K(0, 132)}));
}

TEST(InputDecoderTest, MalformedSequencesAreDroppedWhole) {
  check_cases({
      {"\x1b[99~", {}},
      {"\x1b[1;5X", {}},
      {"\x1bOz", {}},
      {"\x1b[[Z", {}},
      {"\x1b[1;99A", {}},
      {"\x1b[1;2;3;4;5;6A", {}},
      {"\x1b[?1;2c", {}},                   // a terminal's answer
      {"\x1b[200~", {}},                    // paste markers
      {"\x1b[1;5", {}},                     // cut short
      {"\x1b[1;2\r", {K(28, 13)}},          // interrupted: the Enter counts
      {"\x1b[1\x1b[A", {K(72, 0)}},         // interrupted by a new sequence
      {"\x1b[", {K(26, 0, A)}},             // nothing followed: Alt+[
      {"\x1bO", {K(24, 0, A)}},             // nothing followed: Alt+O
      // Longer than any terminal's sequence: dropped whether it arrives
      // whole or in pieces, the bytes after it read as keys.
      {"\x1b[<22222;2232;222222222222222222222m2", {K(3, '2')}},
      {"\x1b[<0;2232;2222222222222222222222222M", {}},
  });
}

TEST(InputDecoderTest, LoneEscapeWaitsForItsTimeout) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.feed("\x1b", 100, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(d.deadline_ms(), 125u);
  d.flush_timeout(124, out);
  EXPECT_TRUE(out.empty());
  d.flush_timeout(125, out);
  EXPECT_EQ(out, std::vector<InputEvent>{K(1, 27)});
  EXPECT_FALSE(d.pending());
}

TEST(InputDecoderTest, KeyAfterEscapeInTimeIsAltLateIsTwoKeys) {
  {
    InputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b", 100, out);
    d.feed("x", 120, out);
    EXPECT_EQ(out, std::vector<InputEvent>{K(45, 0, A)});
  }
  {
    // No flush_timeout call in between: the arrival time alone decides.
    InputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b", 100, out);
    d.feed("x", 130, out);
    EXPECT_EQ(out, (std::vector<InputEvent>{K(1, 27), K(45, 'x')}));
  }
  {
    InputDecoder d;
    d.set_escape_ms(100);
    std::vector<InputEvent> out;
    d.feed("\x1b", 0, out);
    d.flush_timeout(50, out);
    d.feed("x", 90, out);
    EXPECT_EQ(out, std::vector<InputEvent>{K(45, 0, A)});
  }
}

TEST(InputDecoderTest, SequenceSplitOverTime) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.feed("\x1b[1;", 0, out);
  d.flush_timeout(10, out);
  d.feed("5C\x1b[<0;4", 10, out);
  d.feed(";9M", 20, out);
  EXPECT_EQ(out, (std::vector<InputEvent>{K(116, 0, C), Mouse(4, 9, 1)}));
}

// Bytes fed at given times, then time left to run out.
struct Burst {
  const char* bytes;
  uint64_t at_ms;
};

TEST(InputDecoderTest, AReportCutInTwoIsNeverTyped) {
  const struct {
    const char* label;
    std::vector<Burst> bursts;
    std::vector<InputEvent> events;
  } cases[] = {
      {"the rest in time", {{"\x1b[<0;10", 0}, {";10M", 300}}, {Mouse(10, 10, 1)}},
      {"a key's rest in time", {{"\x1b[1;", 0}, {"5C", 200}}, {K(116, 0, C)}},
      {"an SS3 key's rest in time", {{"\x1bO1;", 0}, {"2P", 200}}, {K(84, 0, S)}},
      // Too late: the report is dropped whole, and what comes of it later
      // is skipped; keys typed after it are keys again.
      {"the rest too late", {{"\x1b[<0;10", 0}, {";10M", 600}, {"ab", 700}}, {K(30, 'a'), K(48, 'b')}},
      {"the rest too late, then a key", {{"\x1b[<0;10", 0}, {";10Mx", 600}}, {K(45, 'x')}},
      // Typing resumes long after a dropped report: nothing is skipped then.
      {"digits much later", {{"\x1b[<0;10", 0}, {"12", 5000}}, {K(2, '1'), K(3, '2')}},
      // A lone Escape still waits only its own short time.
      {"Escape, then a late letter", {{"\x1b", 0}, {"[", 100}}, {K(1, 27), K(26, '[')}},
  };
  for (const auto& c : cases) {
    InputDecoder d;
    std::vector<InputEvent> out;
    for (const Burst& b : c.bursts) {
      d.flush_timeout(b.at_ms, out);
      d.feed(b.bytes, b.at_ms, out);
    }
    d.flush_timeout(100000, out);
    EXPECT_EQ(out, c.events) << c.label;
    EXPECT_FALSE(d.pending()) << c.label;
  }
}

TEST(InputDecoderTest, AnUnfinishedSequenceWaitsLongerThanAnEscape) {
  InputDecoder d;
  std::vector<InputEvent> out;
  d.feed("\x1b", 100, out);
  EXPECT_EQ(d.deadline_ms(), 125u);
  d.feed("[<0;1", 110, out);
  EXPECT_EQ(d.deadline_ms(), 610u);
  d.flush_timeout(609, out);
  EXPECT_TRUE(d.pending());
  d.flush_timeout(610, out);
  EXPECT_FALSE(d.pending());
  EXPECT_TRUE(out.empty());
}

TEST(InputDecoderTest, OverlongSequenceLeavesNoStrayCharacters) {
  std::string flood = "\x1b[";
  for (int i = 0; i < 10000; ++i) flood += "1;";
  flood += "Ab";
  for (const size_t chunk : {flood.size(), size_t{7}, size_t{1}}) {
    InputDecoder d;
    std::vector<InputEvent> out;
    for (size_t pos = 0; pos < flood.size(); pos += chunk) {
      d.feed(std::string_view(flood).substr(pos, chunk), 0, out);
      ASSERT_LE(d.buffered_bytes(), 64u);
    }
    EXPECT_EQ(out, std::vector<InputEvent>{K(48, 'b')}) << "chunk " << chunk;
  }
}

TEST(InputDecoderTest, RandomBytesStayBoundedAndDecoderRecovers) {
  std::mt19937 rng(1992);
  // Mostly bytes that start or continue sequences, so that the decoder is
  // kept inside them.
  const std::string alphabet = "\x1b[O<;0123456789~MmAZ\xc3\xa9\xe2\x80\xf0\x9f\r\x7f";
  InputDecoder d;
  std::vector<InputEvent> out;
  uint64_t now = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk(1 + rng() % 40, '\0');
    for (char& c : chunk) c = (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    now += rng() % 30;
    d.feed(chunk, now, out);
    ASSERT_LE(d.buffered_bytes(), 64u);
    if (rng() % 8 == 0) d.flush_timeout(now + rng() % 50, out);
  }
  for (const InputEvent& e : out) {
    if (e.kind == InputEvent::Kind::kMouse) {
      EXPECT_GE(e.mouse_col, 1);
      EXPECT_GE(e.mouse_row, 1);
      EXPECT_EQ(e.mouse_buttons & ~7, 0);
    }
  }
  out.clear();
  d.flush_timeout(now + 1000, out);
  out.clear();
  d.feed("\x1b[A", now + 2000, out);
  EXPECT_EQ(out, std::vector<InputEvent>{K(72, 0)});
}

}  // namespace
}  // namespace fiscora::platform
