// The program-wide state of the text screen and input toolkit: drawing
// state, mouse state, the pop-up menu's press flag and the line buffer.
// One instance per run; tests make fresh ones.
#pragma once

#include <array>
#include <cstdint>

#include "platform/console.h"

namespace fiscora::screen {

// Recorded by window preparation; the shadowed box draws from it.
struct BoxDescriptor {
  int16_t border_colour = 0;
  int32_t background_colour = 0;
  int16_t top = 0;
  int16_t height = 0;
  int16_t left = 0;
  int16_t width = 0;
};

// What the framed box and the pop-up menu draw with.
struct MenuStyle {
  int16_t frame_fg = 15;
  int16_t normal_fg = 0;
  int16_t current_fg = 15;
  int16_t hot_fg = 4;
  int16_t current_hot_fg = 4;
  int32_t frame_bg = 3;
  int32_t normal_bg = 3;
  int32_t current_bg = 3;
  int32_t hot_bg = 3;
  int32_t current_hot_bg = 3;
  int16_t centred = 0;
  uint8_t top_left = 218;
  uint8_t top_right = 191;
  uint8_t bottom_right = 217;
  uint8_t bottom_left = 192;
  uint8_t vertical = 179;
  uint8_t horizontal = 196;
};

struct DrawingState {
  int16_t current_text_colour = 0;
  int32_t window_background = 6;
  BoxDescriptor box;
  MenuStyle menu;
};

struct MouseState {
  bool initialised = false;
  bool present = false;
  int buttons = 0;
  platform::MouseRaw last{};
};

inline constexpr int kLineBufferBytes = 60;

// A message that stands on the message line until the next key (or until
// a time), when the screen's own line comes back in its place.
struct PassingMessage {
  bool active = false;
  uint64_t until_ms = 0;  // 0: only a key ends it
  std::array<char, 80> then{};
  // Instead of `then`, the cells the message covered come back (unless
  // the line was drawn over since: then it is left as it is).
  bool restore_covered = false;
  std::array<platform::Cell, platform::kScreenCols> drawn{};
  // The keys of a line input do not end it, only the end of the input.
  bool outlives_typing = false;
  std::array<platform::Cell, platform::kScreenCols> covered{};
};

// Hints shown the first time in a run that a screen of their kind appears.
struct FirstTimeHints {
  bool entry_shown = false;
  bool viewer_shown = false;
};

struct Toolkit {
  explicit Toolkit(platform::Console& c) : console(c) {}
  platform::Console& console;
  DrawingState drawing;
  MouseState mouse;
  bool menu_press_flag = false;
  std::array<char, kLineBufferBytes> line_buffer{};
  PassingMessage passing;
  FirstTimeHints hints;

  platform::ScreenBuffer& screen() { return console.screen(); }
};

}  // namespace fiscora::screen
