/*
 * Tests diff_cells(), which compares a ScreenBuffer with a shadow of what the terminal shows and
 * returns the changed stretches as runs of row, column and length. The same call brings the shadow
 * up to date, so a second call finds nothing to send. After invalidate() the shadow counts as
 * unknown and every row comes back whole.
 */
#include <gtest/gtest.h>

#include "platform/terminal/screen_diff.h"

namespace fiscora::platform::terminal {
namespace {

struct ScreenDiffTest : ::testing::Test {
  ScreenDiffTest() {
    invalidate(shown);
    diff_cells(shown, buffer);  // now in step with the blank buffer
  }
  CellGrid shown{};
  ScreenBuffer buffer;
};

TEST_F(ScreenDiffTest, UnknownShadowSendsEveryRowWhole) {
  invalidate(shown);
  const RunList list = diff_cells(shown, buffer);
  ASSERT_EQ(list.count, kScreenRows);
  for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.runs[static_cast<size_t>(i)], (CellRun{i + 1, 1, kScreenCols}));
  EXPECT_EQ(diff_cells(shown, buffer).count, 0);
}

TEST_F(ScreenDiffTest, SendsOnlyTheChangedStretches) {
  buffer.go_to(3, 10);
  buffer.write("abc");
  buffer.go_to(3, 20);
  buffer.write("x");
  buffer.set_cell(25, 80, Cell{'z', 15, 4});
  const RunList list = diff_cells(shown, buffer);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.runs[0], (CellRun{3, 10, 3}));
  EXPECT_EQ(list.runs[1], (CellRun{3, 20, 1}));
  EXPECT_EQ(list.runs[2], (CellRun{25, 80, 1}));
  // The shadow is one flat array counted from 0: row 3, column 10 lies at 2 * 80 + 9 = 169.
  EXPECT_EQ(shown[static_cast<size_t>(2 * kScreenCols + 9)], (Cell{'a', 7, 0}));
  EXPECT_EQ(diff_cells(shown, buffer).count, 0);
}

TEST_F(ScreenDiffTest, ColourOnlyChangeCounts) {
  buffer.set_cell(1, 1, Cell{' ', 7, 4});
  const RunList list = diff_cells(shown, buffer);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.runs[0], (CellRun{1, 1, 1}));
}

// The worst case for the table: with every other cell changed a row gives 40 runs, and 25 * 40 =
// 1000 must just fill it.
TEST_F(ScreenDiffTest, AlternatingCellsFitTheRunTable) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; col += 2) buffer.set_cell(row, col, Cell{'#', 7, 0});
  const RunList list = diff_cells(shown, buffer);
  EXPECT_EQ(list.count, kMaxRuns);
  EXPECT_EQ(list.runs[static_cast<size_t>(kMaxRuns - 1)], (CellRun{25, 79, 1}));
}

}  // namespace
}  // namespace fiscora::platform::terminal
