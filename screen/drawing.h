// Drawing primitives: positioned text, the message line, window preparation,
// the framed and shadowed boxes, the logo.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/toolkit.h"

namespace fiscora::screen {

// Standard text window: screen rows 2..24, columns 3..78; message line is its row 23.
inline constexpr int kMessageRow = 23;
// The same row counted on the screen.
inline constexpr int kMessageScreenRow = kMessageRow + 1;
void set_standard_window(Toolkit& tk);
void set_full_window(Toolkit& tk);

// Text at (row, col) of the current window in the current text colour.
void positioned_text(Toolkit& tk, int row, int col, std::string_view text);
// Centred message in 15 on 4; leaves the current text colour 1, background 7. Returns its length.
int message_line(Toolkit& tk, int row, std::string_view text);
// n blanks centred on the window background; leaves the console at 1 on 7. Returns n.
int clear_line(Toolkit& tk, int row, int n);
// Clears the current window on the window background and records the box descriptor.
void prepare_window(Toolkit& tk, int border_colour, int background_colour, int top, int height, int left,
                    int width);
void framed_box(Toolkit& tk, int row, int col, int height, int width);
void shadowed_box(Toolkit& tk);
void draw_logo(Toolkit& tk);
// One character at the text position in the console's colours.
void single_char(Toolkit& tk, uint8_t ch);

}  // namespace fiscora::screen
