// The framed pop-up menu with hot letters and mouse selection.
#pragma once

#include <array>
#include <cstdint>

#include "screen/toolkit.h"

namespace fiscora::screen {

inline constexpr int kMaxMenuItems = 35;

struct MenuItem {
  int16_t hot_letter = 0;           // position of the hot letter in the text
  std::array<char, 80> text{};      // NUL-terminated, at most 79 characters
};

// Opens the menu with its frame's corner at (row, col) of the full screen;
// returns the chosen item's index. The list ends at the first empty text.
// With `help`, F2 and ? call it (it opens a window over the menu and puts
// the screen back) and the menu goes on.
using MenuHelp = void (*)(Toolkit&);
int popup_menu(Toolkit& tk, int row, int col, const MenuItem* items, int current, MenuHelp help = nullptr);

}  // namespace fiscora::screen
