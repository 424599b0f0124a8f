// The areas of a filled-in form that the viewer redraws in the highlight
// colour: (template line, column, width). Each fill-in builds the table of
// its form while it writes, since some areas depend on the return (the
// sheets of Schedule A, the worksheets and gain-or-loss columns of
// Schedule D).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fiscora::forms {

// From column 1 to the end of the line.
inline constexpr int16_t kFullLineWidth = 78;
inline constexpr int kMaxHighlightAreas = 512;

struct HighlightArea {
  int16_t line = 0;
  int16_t col = 0;
  int16_t width = 0;
  // A Schedule A sheet row: a "Total" at column 57 keeps the form colour.
  bool sheet_row = false;
};

struct HighlightTable {
  std::array<HighlightArea, kMaxHighlightAreas> areas{};
  int16_t count = 0;

  void clear() { count = 0; }
  // Areas beyond the table's room are dropped.
  void add(int line, int col, int width, bool sheet_row = false) {
    if (count >= kMaxHighlightAreas) return;
    areas[static_cast<size_t>(count++)] =
        HighlightArea{static_cast<int16_t>(line), static_cast<int16_t>(col), static_cast<int16_t>(width), sheet_row};
  }
  void add_full_line(int line) { add(line, 1, kFullLineWidth); }
  void add_full_lines(int first, int last) {
    for (int l = first; l <= last; ++l) add_full_line(l);
  }
};

}  // namespace fiscora::forms
