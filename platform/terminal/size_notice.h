// The notice shown instead of the screen while the terminal is smaller
// than 80x24: the two sentences, word-wrapped to the terminal's width and
// centred both ways. Pure, so that its layout can be tested.
#pragma once

#include <array>
#include <string>

namespace fiscora::platform::terminal {

struct NoticeLine {
  int row = 0;  // 0-based terminal row
  int col = 0;  // 0-based terminal column
  std::string text;
};

inline constexpr int kMaxNoticeLines = 24;

struct SizeNotice {
  std::array<NoticeLine, kMaxNoticeLines> lines{};
  int count = 0;
};

// Layout for a terminal of `width` columns and `height` rows. Lines that do
// not fit are left out (a terminal of 0 rows gets none); no text is wider
// than the terminal.
SizeNotice layout_size_notice(int width, int height);

}  // namespace fiscora::platform::terminal
