// The terminal's own copy of what it shows, and the runs of cells in which
// the screen buffer differs from it. Only those runs are sent.
#pragma once

#include <array>

#include "platform/screen_buffer.h"

namespace fiscora::platform::terminal {

using CellGrid = std::array<Cell, kScreenRows * kScreenCols>;

// A stretch of changed cells on one row; 1-based screen coordinates.
struct CellRun {
  int row = 0;
  int col = 0;
  int length = 0;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// Every second cell of a row can differ: 40 runs a row at most.
inline constexpr int kMaxRuns = kScreenRows * (kScreenCols / 2);

struct RunList {
  std::array<CellRun, kMaxRuns> runs{};
  int count = 0;
};

// Marks every cell of `shown` as unknown, so that the next diff sends all.
void invalidate(CellGrid& shown);

// Finds the runs where `wanted` differs from `shown` and copies those cells
// into `shown`, which then equals the buffer's cells.
RunList diff_cells(CellGrid& shown, const ScreenBuffer& wanted);

}  // namespace fiscora::platform::terminal
