// Key codes and the mouse: the non-blocking key read, the mouse poll and
// position query, pointer show, hide and place.
#pragma once

#include "screen/toolkit.h"

namespace fiscora::screen {

inline constexpr int kKeyNone = 0;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyF1 = 315;
inline constexpr int kKeyF2 = 316;
inline constexpr int kKeyHome = 327;
inline constexpr int kKeyUp = 328;
inline constexpr int kKeyPageUp = 329;
inline constexpr int kKeyLeft = 331;
inline constexpr int kKeyRight = 333;
inline constexpr int kKeyEnd = 335;
inline constexpr int kKeyDown = 336;
inline constexpr int kKeyPageDown = 337;
inline constexpr int kMenuKey = 552;

struct MouseEvent {
  int col = 0;
  int row = 0;
  int buttons = 0;
};

// The key read of the polling loops: 0 when no key. While nothing happens
// the terminal sleeps in it until input arrives (or a passing message's
// time is up). A passing message on the message line gives way at the
// first key.
int read_key_code(Toolkit& tk);
// The key read alone.
int key_code(Toolkit& tk);
// The key read for loops that go on with work between looks (printing):
// it only looks and never waits.
int read_key_code_at_once(Toolkit& tk);

// Notches the wheel turned since the last look (negative: up), 0 without a mouse.
int mouse_wheel(Toolkit& tk);

// 1 and the event when position or buttons changed since the last report.
int mouse_poll(Toolkit& tk, MouseEvent& event);
// 1 and the current state; 0 with buttons 0 without a mouse.
int mouse_position(Toolkit& tk, MouseEvent& event);
// The current state counts as reported: the next poll reports only what
// changes after it (a press spent on something else is no click).
void mouse_state_seen(Toolkit& tk);
void pointer_show(Toolkit& tk);
void pointer_hide(Toolkit& tk);
void pointer_place(Toolkit& tk, int col, int row);

}  // namespace fiscora::screen
