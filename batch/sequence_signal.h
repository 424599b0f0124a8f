// A number that one thread sets and others wait for, each waiter on its
// own number: a short spin, then the kernel's futex on the number itself,
// so that nothing is shared with waiters of other numbers and a thread
// that sets a number no one waits for makes no system call.
#pragma once

#include <atomic>
#include <cstdint>

namespace fiscora::batch {

// A pause in a spin: lets the other hardware thread of the core run.
inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

class SequenceSignal {
 public:
  explicit SequenceSignal(uint32_t start) : value_(start) {}

  // Sequentially consistent, as `set` is: ordered with the other thread's
  // operations on other atomics too.
  uint32_t load() const { return value_.load(std::memory_order_seq_cst); }
  // Sets the number and wakes whoever waits for a change.
  void set(uint32_t value);
  // Sets the number without waking anyone: for a number whose waiters
  // only nap (see nap), so that the setter makes no system call.
  void set_unheard(uint32_t value) { value_.store(value, std::memory_order_seq_cst); }
  // Sleeps `ns` nanoseconds at most while the number is not `wanted`; a
  // `set` ends the nap at once.
  void nap(uint32_t wanted, long ns);
  // Waits until the number is `wanted`, spinning `spins` times before it
  // sleeps; false as soon as `quit` is set (whoever sets it sets this
  // number too, to wake the waiter).
  bool wait_for(uint32_t wanted, const std::atomic<bool>* quit, int spins = kShortSpins);

  // Spins `spins` times at most for the number to be `wanted`; false when
  // it is not, without sleeping.
  bool spin_for(uint32_t wanted, int spins) const;

  // Spins for a number that is often set within microseconds.
  static constexpr int kShortSpins = 200;

 private:
  std::atomic<uint32_t> value_;
  std::atomic<uint32_t> waiters_{0};
};

}  // namespace fiscora::batch
