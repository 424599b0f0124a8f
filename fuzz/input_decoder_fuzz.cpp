// Fuzz target: any bytes as what a terminal sends, in bursts with pauses
// between them, decoded into key presses and mouse states.
//
// Input: byte 0 sets the Escape wait (1..64 ms); then bursts, each a header
// byte and up to 32 bytes: bits 0-4 of the header are the burst's length
// less one, bits 5-7 pick the pause before it. After a pause the program
// settles a pending Escape, as the terminal console does.
//
// Checks: the decoder holds back only a few dozen bytes; mouse states name
// a cell and the three buttons only; nothing stays pending once its wait
// (an Escape's, or the longer one of an unfinished control sequence) has
// run out; and a second decoder fed the same bursts one byte at a time
// (a terminal may deliver a burst in any pieces) reports the same events.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input_decoder.h"

using fiscora::platform::InputDecoder;
using fiscora::platform::InputEvent;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Pauses around the interesting waits: none, below, at and past 25 ms.
constexpr std::array<uint64_t, 8> kPausesMs{0, 0, 1, 10, 24, 25, 26, 1000};
constexpr size_t kMostHeldBack = 64;
constexpr int kMostCell = 10000;

void check_events(const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    if (e.kind != InputEvent::Kind::kMouse) continue;
    check(e.mouse_col >= 1 && e.mouse_col <= kMostCell);
    check(e.mouse_row >= 1 && e.mouse_row <= kMostCell);
    check((e.mouse_buttons & ~7) == 0);
  }
}

void settle(InputDecoder& d, uint64_t now, std::vector<InputEvent>& out) {
  if (d.pending() && now >= d.deadline_ms()) d.flush_timeout(now, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static std::vector<InputEvent> whole;
  static std::vector<InputEvent> pieces;
  whole.clear();
  pieces.clear();
  InputDecoder a;
  InputDecoder b;
  // A wait of 0 would settle every byte on its own: no terminal gives that.
  const uint64_t escape_ms = 1 + data[0] % 64;
  a.set_escape_ms(escape_ms);
  b.set_escape_ms(escape_ms);
  // An unfinished control sequence waits longer than a lone Escape.
  const uint64_t sequence_ms = escape_ms + 25 * (data[0] >> 6);
  a.set_sequence_ms(sequence_ms);
  b.set_sequence_ms(sequence_ms);

  uint64_t now = 1000;
  size_t pos = 1;
  while (pos < size) {
    const uint8_t header = data[pos++];
    const size_t length = std::min<size_t>((header & 31u) + 1, size - pos);
    now += kPausesMs[header >> 5];
    settle(a, now, whole);
    settle(b, now, pieces);
    const std::string_view burst(reinterpret_cast<const char*>(data + pos), length);
    pos += length;
    a.feed(burst, now, whole);
    for (size_t i = 0; i < burst.size(); ++i) b.feed(burst.substr(i, 1), now, pieces);
    check(a.buffered_bytes() <= kMostHeldBack);
  }
  // An Escape waits escape_ms, an unfinished control sequence longer: each
  // decoder is settled at its own deadline, and a few rounds settle all.
  now += escape_ms + 1;
  for (int round = 0; round < 3; ++round) {
    now = std::max({now, a.pending() ? a.deadline_ms() : now, b.pending() ? b.deadline_ms() : now});
    settle(a, now, whole);
    settle(b, now, pieces);
  }
  check(!a.pending() && !b.pending());
  check_events(whole);
  check(whole == pieces);
  return 0;
}
