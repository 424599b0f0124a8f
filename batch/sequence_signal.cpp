/*
 * Lets threads sleep on a number until another thread changes it. A waiter first spins, then
 * counts itself in `waiters_` before rereading the number and sleeping on the value it read; the
 * setter stores first and then looks at that count, so it enters the kernel only when someone may
 * be asleep.
 */
#include "batch/sequence_signal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace fiscora::batch {

namespace {

long futex(std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* timeout = nullptr) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, timeout, nullptr, 0);
}

}  // namespace

void SequenceSignal::set(uint32_t value) {
  // Sequentially consistent both here and in wait_for: either the waiter
  // sees the new number, or this sees the waiter and wakes it.
  value_.store(value, std::memory_order_seq_cst);
  // Wakes all sleepers, since they may want different numbers; wait_for checks its own again.
  if (waiters_.load(std::memory_order_seq_cst) != 0) futex(&value_, FUTEX_WAKE_PRIVATE, INT_MAX);
}

void SequenceSignal::nap(uint32_t wanted, long ns) {
  waiters_.fetch_add(1, std::memory_order_seq_cst);
  const uint32_t now = value_.load(std::memory_order_seq_cst);
  if (now != wanted) {
    // The kernel rejects a nanosecond part of 1,000,000,000 or more, so `ns` must stay below one
    // second.
    const timespec timeout{0, ns};
    futex(&value_, FUTEX_WAIT_PRIVATE, now, &timeout);
  }
  waiters_.fetch_sub(1, std::memory_order_relaxed);
}

bool SequenceSignal::spin_for(uint32_t wanted, int spins) const {
  for (int i = 0; i < spins; ++i) {
    if (value_.load(std::memory_order_acquire) == wanted) return true;
    spin_pause();
  }
  return value_.load(std::memory_order_acquire) == wanted;
}

bool SequenceSignal::wait_for(uint32_t wanted, const std::atomic<bool>* quit, int spins) {
  if (spin_for(wanted, spins)) return true;
  waiters_.fetch_add(1, std::memory_order_seq_cst);
  bool got = false;
  for (;;) {
    const uint32_t now = value_.load(std::memory_order_seq_cst);
    if (now == wanted) {
      got = true;
      break;
    }
    // Checked after the number, so a wanted number that has arrived wins over quitting.
    if (quit != nullptr && quit->load(std::memory_order_acquire)) break;
    // Sleeps only while the number is still `now`.
    futex(&value_, FUTEX_WAIT_PRIVATE, now);
  }
  // Relaxed is enough: a setter that still sees the old count merely makes a needless wake call.
  waiters_.fetch_sub(1, std::memory_order_relaxed);
  return got;
}

}  // namespace fiscora::batch
