#include "platform/terminal/mouse_fifo.h"

namespace fiscora::platform::terminal {

void MouseFifo::push(const MouseRaw& state) {
  // A motion after a motion replaces it: only the buttons' changes matter
  // one by one, positions only as the latest.
  if (count_ >= 2 && at(count_ - 1).buttons == state.buttons && at(count_ - 2).buttons == state.buttons) {
    at(count_ - 1) = state;
    return;
  }
  if (count_ == kCapacity) {
    head_ = (head_ + 1) % kCapacity;
    --count_;
  }
  at(count_) = state;
  ++count_;
}

bool MouseFifo::pop(const MouseRaw& current, MouseRaw& next) {
  if (count_ == 0) return false;
  next = at(0);
  head_ = (head_ + 1) % kCapacity;
  --count_;
  // Pure motion: skip ahead to the last of the positions with these buttons.
  if (next.buttons == current.buttons) {
    while (count_ > 0 && at(0).buttons == next.buttons) {
      next = at(0);
      head_ = (head_ + 1) % kCapacity;
      --count_;
    }
  }
  return true;
}

bool MouseFifo::take_latest(MouseRaw& latest) {
  if (count_ == 0) return false;
  latest = at(count_ - 1);
  clear();
  return true;
}

}  // namespace fiscora::platform::terminal
