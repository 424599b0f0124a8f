// Mouse states reported by the terminal, waiting to be read one per mouse
// read, so that a press and its release that arrive together are both
// seen. Runs of pure motion (buttons unchanged) collapse to their last
// position. Fixed capacity; when full, the oldest state is dropped.
#pragma once

#include <array>
#include <cstddef>

#include "platform/console.h"

namespace fiscora::platform::terminal {

class MouseFifo {
 public:
  static constexpr size_t kCapacity = 256;

  void push(const MouseRaw& state);
  // The next state to report after `current` (the last one reported);
  // false when none is queued.
  bool pop(const MouseRaw& current, MouseRaw& next);
  // The most recent state, and nothing queued any more; false when none
  // was queued.
  bool take_latest(MouseRaw& latest);
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  void clear() { head_ = count_ = 0; }

 private:
  const MouseRaw& at(size_t i) const { return items_[(head_ + i) % kCapacity]; }
  MouseRaw& at(size_t i) { return items_[(head_ + i) % kCapacity]; }

  std::array<MouseRaw, kCapacity> items_{};
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace fiscora::platform::terminal
