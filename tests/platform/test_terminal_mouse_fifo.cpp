/*
 * Tests two parts of the mouse path: mouse_state_for_report() turns a terminal's cell report into
 * a mouse state or rejects it, and MouseFifo holds states until they are popped. The queue tests
 * show what may be merged or lost: motion collapses, button changes survive, overflow drops the
 * oldest, and take_latest() discards all but the newest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/mouse_fifo.h"
#include "platform/terminal/mouse_report.h"

namespace fiscora::platform::terminal {
namespace {

std::vector<MouseRaw> drain(MouseFifo& fifo, MouseRaw current) {
  std::vector<MouseRaw> seen;
  MouseRaw next;
  // pop() is given the state last reported, so each popped state has to become current before the
  // next call.
  while (fifo.pop(current, next)) {
    seen.push_back(next);
    current = next;
  }
  return seen;
}

TEST(TerminalMouseFifo, PressAndReleaseArrivingTogetherAreBothReported) {
  MouseFifo fifo;
  fifo.push(MouseRaw{80, 40, 1});
  fifo.push(MouseRaw{80, 40, 0});
  EXPECT_EQ(drain(fifo, MouseRaw{80, 40, 0}), (std::vector<MouseRaw>{{80, 40, 1}, {80, 40, 0}}));
}

TEST(TerminalMouseFifo, MotionCollapsesButKeepsButtonChanges) {
  MouseFifo fifo;
  fifo.push(MouseRaw{0, 0, 0});
  fifo.push(MouseRaw{8, 0, 0});
  fifo.push(MouseRaw{16, 0, 0});
  fifo.push(MouseRaw{16, 8, 1});  // press
  fifo.push(MouseRaw{24, 8, 1});  // drag
  fifo.push(MouseRaw{32, 8, 1});
  fifo.push(MouseRaw{40, 8, 1});
  fifo.push(MouseRaw{40, 8, 0});  // release
  fifo.push(MouseRaw{48, 8, 0});
  // The press keeps its own position (16, 8) although a drag follows at once, so the start of the
  // drag is not lost; of the three drag points the last one, (40, 8), remains.
  const std::vector<MouseRaw> expected = {{16, 0, 0}, {16, 8, 1}, {40, 8, 1}, {40, 8, 0}, {48, 8, 0}};
  EXPECT_EQ(drain(fifo, MouseRaw{0, 0, 0}), expected);
}

TEST(TerminalMouseFifo, FullQueueDropsTheOldest) {
  MouseFifo fifo;
  // Buttons alternate so that no two neighbours can merge as motion, and x numbers the pushes: the
  // first ten, x 0 to 9, must go, leaving x 10 in front.
  for (size_t i = 0; i < MouseFifo::kCapacity + 10; ++i) fifo.push(MouseRaw{static_cast<int>(i), 0, static_cast<int>(i % 2)});
  EXPECT_EQ(fifo.size(), MouseFifo::kCapacity);
  MouseRaw next;
  ASSERT_TRUE(fifo.pop(MouseRaw{0, 0, 1}, next));
  EXPECT_EQ(next.x, 10);
  fifo.clear();
  EXPECT_FALSE(fifo.pop(MouseRaw{}, next));
}

TEST(TerminalMouseFifo, SettlingKeepsOnlyTheLatestState) {
  MouseFifo fifo;
  MouseRaw latest;
  EXPECT_FALSE(fifo.take_latest(latest));
  fifo.push(MouseRaw{8, 8, 2});  // a right click made while nobody polled
  fifo.push(MouseRaw{8, 8, 0});
  fifo.push(MouseRaw{16, 8, 0});
  ASSERT_TRUE(fifo.take_latest(latest));
  EXPECT_EQ(latest, (MouseRaw{16, 8, 0}));
  EXPECT_TRUE(fifo.empty());
}

TEST(TerminalMouseReport, OutsideTheShownAreaOnlyReleasesCount) {
  const MouseRaw idle{72, 16, 0};    // cell (10, 3), nothing held
  const MouseRaw held{632, 96, 1};   // cell (80, 13), left held
  // Cells count from 1 and measure eight units each way, so (80, 25) gives x = 79 * 8 = 632 and y
  // = 24 * 8 = 192.
  struct Case {
    int col, row, buttons, shown_rows;
    MouseRaw last;
    bool taken;
    MouseRaw state;
  } cases[] = {
      {80, 25, 1, 25, idle, true, {632, 192, 1}},  // the last cell is inside
      {1, 1, 2, 25, idle, true, {0, 0, 2}},
      {95, 10, 1, 25, idle, false, {}},            // a click right of the screen
      {95, 10, 0, 25, idle, false, {}},            // motion out there
      {40, 25, 1, 24, idle, false, {}},            // row 25 is not shown on 24 rows
      {40, 26, 0, 25, idle, false, {}},
      {81, 13, 1, 25, held, false, {}},            // dragged out, still held
      {85, 13, 0, 25, held, true, {632, 96, 0}},   // released out there: at the edge
      {20, 30, 2, 25, MouseRaw{632, 96, 3}, true, {632, 96, 2}},
  };
  // In the last case one of two held buttons is let go outside: buttons go from 3 to 2, and the
  // state is taken at the last known place (632, 96), not at the shown cell nearest to (20, 30).
  for (const Case& c : cases) {
    MouseRaw state{};
    const bool taken = mouse_state_for_report(c.col, c.row, c.buttons, c.shown_rows, 0, 199, c.last, state);
    EXPECT_EQ(taken, c.taken) << c.col << "," << c.row;
    if (taken) {
      EXPECT_EQ(state, c.state) << c.col << "," << c.row;
    }
  }
}

}  // namespace
}  // namespace fiscora::platform::terminal
