#include "batch/ordered_batches.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "batch/sequence_signal.h"
#include "platform/stop_signals.h"
#include "platform/thread_descriptors.h"

namespace fiscora::batch {

namespace {

// Batch numbers count on from 0; a slot's signals hold their low 32 bits,
// which tell the batches in flight apart. Two values mark a slot not yet
// used (only before the first batches reach it) and a run ended.
constexpr uint32_t kUnused = 0xFFFFFFFEu;
constexpr uint32_t kQuit = 0xFFFFFFFFu;
// Batches in flight beyond one a thread: some done and waiting to be
// written while every thread works on the next. More only holds memory.
constexpr int kSpareSlots = 4;

struct Slot {
  ReturnBatch in;
  BatchOutput out;
  SequenceSignal filled{kUnused};  // the batch whose input is in `in`
  SequenceSignal done{kUnused};    // the batch whose output is in `out`
};

class Batches {
 public:
  Batches(ReturnSource& source, const BatchPlan& plan)
      : source_(source), plan_(plan), slots_(static_cast<size_t>(plan.threads + kSpareSlots)) {}

  // A computing thread: the next batch number, its input, its output, on
  // until a batch without returns (the source's end) or the quit.
  void compute(BatchWorker& worker) {
    for (;;) {
      if (quit_.load(std::memory_order_acquire)) return;
      const uint64_t number = next_.fetch_add(1, std::memory_order_relaxed);
      Slot& slot = slot_of(number);
      if (!slot.filled.wait_for(low_bits(number), &quit_)) return;
      if (slot.in.items.empty()) return;
      slot.out.clear();
      worker.run(slot.in, slot.out);
      slot.out.end_output();
      slot.done.set(low_bits(number));
    }
  }

  // Fills batch `number`'s slot: the next returns, or none at the source's
  // end. Returns true for a batch with returns.
  bool fill(uint64_t number) {
    Slot& slot = slot_of(number);
    const bool any = !source_done_ && source_.next(slot.in, plan_.returns_per_batch, plan_.bytes_per_batch);
    if (!any) {
      source_done_ = true;
      slot.in.clear();
    }
    slot.filled.set(low_bits(number));
    return any;
  }

  // The writing thread: fills the slots ahead and writes the batches in
  // order; `started_batch` hears of every batch with returns filled.
  int write_all(const WriteBatch& write, const std::function<void(uint64_t)>& started_batch) {
    const uint64_t count = slots_.size();
    uint64_t filled = 0;  // batches with returns
    for (uint64_t n = 0; n < count; ++n) {
      if (fill(n)) {
        filled = n + 1;
        started_batch(n);
      }
    }
    int status = 0;
    for (uint64_t n = 0; n < filled; ++n) {
      Slot& slot = slot_of(n);
      slot.done.wait_for(low_bits(n), nullptr);
      const WriteOutcome outcome = write(slot.out);
      status |= outcome.status;
      if (slot.out.stop_signal != 0) {
        quit();
        return 128 + slot.out.stop_signal;
      }
      if (outcome.stop) {
        quit();
        return status;
      }
      if (fill(n + count)) {
        filled = n + count + 1;
        started_batch(n + count);
      }
    }
    return status;
  }

  // Lets the computing threads end without taking further batches.
  void quit() {
    quit_.store(true, std::memory_order_release);
    for (Slot& slot : slots_) slot.filled.set(kQuit);
  }

 private:
  Slot& slot_of(uint64_t number) { return slots_[number % slots_.size()]; }
  static uint32_t low_bits(uint64_t number) { return static_cast<uint32_t>(number); }

  ReturnSource& source_;
  const BatchPlan plan_;
  std::vector<Slot> slots_;
  bool source_done_ = false;  // the writer's alone
  std::atomic<uint64_t> next_{0};
  std::atomic<bool> quit_{false};
};

struct ThreadStart {
  Batches* batches;
  BatchWorker* worker;
};

void* compute_thread(void* arg) {
  const ThreadStart* start = static_cast<const ThreadStart*>(arg);
  // The return files this thread opens and closes go into a table of its
  // own, so that the threads do not take turns at the shared one.
  (void)platform::use_own_descriptor_table();
  start->batches->compute(*start->worker);
  return nullptr;
}

// Everything in this thread: batch after batch.
int run_here(ReturnSource& source, const BatchPlan& plan, BatchWorker& worker, const WriteBatch& write) {
  ReturnBatch batch;
  BatchOutput out;
  int status = 0;
  while (source.next(batch, plan.returns_per_batch, plan.bytes_per_batch)) {
    out.clear();
    worker.run(batch, out);
    out.end_output();
    const WriteOutcome outcome = write(out);
    status |= outcome.status;
    if (out.stop_signal != 0) return 128 + out.stop_signal;
    if (outcome.stop) return status;
  }
  return status;
}

}  // namespace

int available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(std::min<long>(n, 1024)) : 1;
}

int run_batches(ReturnSource& source, const BatchPlan& plan, const MakeWorker& make_worker, const WriteBatch& write) {
  int status = 0;
  auto batches = plan.threads > 1 ? std::make_unique<Batches>(source, plan) : nullptr;
  std::vector<std::unique_ptr<BatchWorker>> workers;
  std::vector<ThreadStart> starts(static_cast<size_t>(std::max(plan.threads, 1)));
  std::vector<pthread_t> ids;
  bool refused = false;
  // One thread more, up to plan.threads; false when none could be started.
  const auto start_thread = [&]() {
    if (refused || ids.size() >= starts.size()) return;
    workers.push_back(make_worker());
    ThreadStart& start = starts[ids.size()];
    start = {batches.get(), workers.back().get()};
    pthread_t id;
    if (pthread_create(&id, nullptr, compute_thread, &start) != 0) {
      workers.pop_back();
      refused = true;
      return;
    }
    ids.push_back(id);
  };
  if (batches != nullptr) start_thread();
  if (ids.empty()) {
    status = run_here(source, plan, *make_worker(), write);
  } else {
    // A thread more for every further batch with returns: a run of few
    // returns starts few.
    status = batches->write_all(write, [&](uint64_t number) {
      if (number > 0) start_thread();
    });
    batches->quit();
    for (pthread_t id : ids) pthread_join(id, nullptr);
  }
  if (status < 128) {
    if (const int signal_number = platform::stop_requested()) return 128 + signal_number;
  }
  return status;
}

}  // namespace fiscora::batch
