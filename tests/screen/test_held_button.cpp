// The pace of a held button, pass by pass with the time of each pass.
#include "screen/held_button.h"

#include <gtest/gtest.h>

#include <vector>

namespace fiscora::screen {
namespace {

struct Pass {
  uint64_t ms;
  int buttons;
  bool due;
};

TEST(HeldButton, OnceAtThePressThenAfter400MsThenEvery50Ms) {
  struct Case {
    const char* what;
    std::vector<Pass> passes;
  } cases[] = {
      {"held", {{1000, 1, true}, {1010, 1, false}, {1399, 1, false}, {1400, 1, true}, {1449, 1, false},
                {1450, 1, true}, {1505, 1, true}, {1549, 1, false}, {1550, 1, true}}},
      {"released and pressed again: at once, and the wait starts over",
       {{0, 1, true}, {100, 0, false}, {120, 1, true}, {500, 1, false}, {520, 1, true}}},
      {"another button: a new press", {{0, 1, true}, {50, 2, true}, {60, 3, true}, {449, 3, false}, {460, 3, true}}},
      // A late pass repeats once, then the steps go on from it.
      {"a late pass", {{0, 1, true}, {900, 1, true}, {920, 1, false}, {950, 1, true}}},
      {"no button", {{0, 0, false}, {500, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldButton held;
    for (const Pass& p : c.passes) EXPECT_EQ(held_button_due(held, p.buttons, p.ms), p.due) << p.ms << " ms";
  }
}

}  // namespace
}  // namespace fiscora::screen
