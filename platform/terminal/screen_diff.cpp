/*
 * Compares the screen buffer with the copy of what is shown, row by row, collecting changed runs
 * while updating the copy.
 */
#include "platform/terminal/screen_diff.h"

namespace fiscora::platform::terminal {

void invalidate(CellGrid& shown) {
  // Colour 0xFF never occurs in a buffer cell (colours are masked to 0..15).
  shown.fill(Cell{0, 0xFF, 0xFF});
}

RunList diff_cells(CellGrid& shown, const ScreenBuffer& wanted) {
  RunList list;
  for (int row = 1; row <= kScreenRows; ++row) {
    int start = 0;
    // The extra column past the edge never differs, so it closes a run that reaches the row's end.
    for (int col = 1; col <= kScreenCols + 1; ++col) {
      bool differs = false;
      if (col <= kScreenCols) {
        Cell& old_cell = shown[static_cast<size_t>((row - 1) * kScreenCols + (col - 1))];
        const Cell& new_cell = wanted.at(row, col);
        differs = !(old_cell == new_cell);
        old_cell = new_cell;
      }
      if (differs && start == 0) start = col;
      if (!differs && start != 0) {
        // col is one past the run: columns 5..7 close at 8, length 3.
        if (list.count < kMaxRuns) list.runs[static_cast<size_t>(list.count++)] = CellRun{row, start, col - start};
        start = 0;
      }
    }
  }
  return list;
}

}  // namespace fiscora::platform::terminal
