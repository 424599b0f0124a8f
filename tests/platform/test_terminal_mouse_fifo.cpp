#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/mouse_fifo.h"

namespace fiscora::platform::terminal {
namespace {

std::vector<MouseRaw> drain(MouseFifo& fifo, MouseRaw current) {
  std::vector<MouseRaw> seen;
  MouseRaw next;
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
  const std::vector<MouseRaw> expected = {{16, 0, 0}, {16, 8, 1}, {40, 8, 1}, {40, 8, 0}, {48, 8, 0}};
  EXPECT_EQ(drain(fifo, MouseRaw{0, 0, 0}), expected);
}

TEST(TerminalMouseFifo, FullQueueDropsTheOldest) {
  MouseFifo fifo;
  for (size_t i = 0; i < MouseFifo::kCapacity + 10; ++i) fifo.push(MouseRaw{static_cast<int>(i), 0, static_cast<int>(i % 2)});
  EXPECT_EQ(fifo.size(), MouseFifo::kCapacity);
  MouseRaw next;
  ASSERT_TRUE(fifo.pop(MouseRaw{0, 0, 1}, next));
  EXPECT_EQ(next.x, 10);
  fifo.clear();
  EXPECT_FALSE(fifo.pop(MouseRaw{}, next));
}

}  // namespace
}  // namespace fiscora::platform::terminal
