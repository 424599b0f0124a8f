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
// written while every thread works on the next. More only holds memory:
// a batch's listing takes some 140 KB, and every thread's share of the
// time waiting for a slot stays small with these few.
constexpr int kSpareSlots = 4;
// A thread that finds every slot taken spins this long (some 140 us here)
// before it sleeps: the slot is mostly free within that, and a thread
// asleep costs the writer, who fills the slot, a wake-up of several
// microseconds while every batch after waits.
constexpr int kFillSpins = 5000;

struct Slot {
  ReturnBatch in;
  BatchOutput out;
  SequenceSignal filled{kUnused};  // the batch whose input is in `in`
  SequenceSignal done{kUnused};    // the batch whose output is in `out`
};

class Batches {
 public:
  Batches(ReturnSource& source, const BatchPlan& plan, const WriteBatch& write)
      : source_(source), plan_(plan), write_(write), slots_(static_cast<size_t>(plan.threads + kSpareSlots)) {}

  // A computing thread: the next batch number, its input, its output, on
  // until a batch without returns (the source's end) or the quit.
  void compute(BatchWorker& worker) {
    for (;;) {
      if (quit_.load(std::memory_order_acquire)) return;
      const uint64_t number = next_.fetch_add(1, std::memory_order_relaxed);
      Slot& slot = slot_of(number);
      if (!slot.filled.wait_for(low_bits(number), &quit_, kFillSpins)) return;
      if (slot.in.items.empty()) return;
      slot.out.clear();
      worker.run(slot.in, slot.out);
      slot.out.end_output();
      slot.done.set(low_bits(number));
      if (plan_.computing_threads_write) write_finished();
    }
  }

  // The calling thread: fills the first slots, `started_batch` hearing of
  // every batch with returns filled, then either writes every batch in
  // order, filling each slot written anew, or leaves that to the
  // computing threads and waits for the end.
  int run(const std::function<void(uint64_t)>& started_batch) {
    // The token is this thread's while it fills: a computing thread that
    // finishes a batch meanwhile leaves its writing to the drain below.
    token_.store(true, std::memory_order_seq_cst);
    for (uint64_t n = 0; n < slots_.size(); ++n) {
      if (fill(n)) started_batch(n);
    }
    if (filled_ == 0) {
      end();
      return status_;
    }
    if (!plan_.computing_threads_write) {
      for (;;) {
        const uint64_t n = written_.load(std::memory_order_relaxed);
        if (n == filled_) break;
        slot_of(n).done.wait_for(low_bits(n), nullptr);
        if (!write_next()) break;
      }
      return status_;
    }
    release_and_drain();
    ended_.wait_for(1, nullptr);
    return status_;
  }

  // Lets the computing threads end without taking further batches.
  void quit() {
    quit_.store(true, std::memory_order_release);
    for (Slot& slot : slots_) slot.filled.set(kQuit);
  }

 private:
  Slot& slot_of(uint64_t number) { return slots_[number % slots_.size()]; }
  static uint32_t low_bits(uint64_t number) { return static_cast<uint32_t>(number); }

  // Fills batch `number`'s slot: the next returns, or none at the source's
  // end. Only the token's holder fills.
  bool fill(uint64_t number) {
    Slot& slot = slot_of(number);
    const bool any = !source_done_ && source_.next(slot.in, plan_.returns_per_batch, plan_.bytes_per_batch);
    if (any) {
      filled_ = number + 1;
    } else {
      source_done_ = true;
      slot.in.clear();
    }
    slot.filled.set(low_bits(number));
    return any;
  }

  // Writes the next batch, which is finished, and fills its slot with the
  // batch a ring further on. False when the run ends: everything written,
  // the output failed or a stop was asked for. Only the token's holder
  // writes.
  bool write_next() {
    const uint64_t n = written_.load(std::memory_order_relaxed);
    Slot& slot = slot_of(n);
    const WriteOutcome outcome = write_(slot.out);
    status_ |= outcome.status;
    if (slot.out.stop_signal != 0 || outcome.stop) {
      if (slot.out.stop_signal != 0) status_ = 128 + slot.out.stop_signal;
      end();
      return false;
    }
    written_.store(n + 1, std::memory_order_seq_cst);
    (void)fill(n + slots_.size());
    if (n + 1 == filled_) {
      end();
      return false;
    }
    return true;
  }

  void end() {
    ended_run_ = true;
    quit();
    ended_.set(1);
  }

  // Whether the next batch to write is finished (and the run not ended).
  bool next_finished() {
    const uint64_t n = written_.load(std::memory_order_seq_cst);
    return slot_of(n).done.load() == low_bits(n);
  }

  // A computing thread that has finished a batch: takes the token, unless
  // another thread holds it, and writes what is finished in order.
  void write_finished() {
    bool free = false;
    if (!token_.compare_exchange_strong(free, true, std::memory_order_seq_cst)) return;
    release_and_drain();
  }

  // With the token held: writes the finished batches next in order, gives
  // the token back, and takes it again for a batch finished meanwhile by a
  // thread that found it held.
  void release_and_drain() {
    for (;;) {
      while (!ended_run_ && next_finished()) {
        if (!write_next()) break;
      }
      const bool ended = ended_run_;
      token_.store(false, std::memory_order_seq_cst);
      // Either that thread's batch is seen finished here, or it finds the
      // token free.
      if (ended || !next_finished()) return;
      bool free = false;
      if (!token_.compare_exchange_strong(free, true, std::memory_order_seq_cst)) return;
    }
  }

  ReturnSource& source_;
  const BatchPlan plan_;
  const WriteBatch& write_;
  std::vector<Slot> slots_;
  // The token's holder's alone (the token's taking and giving back order
  // them between threads).
  bool source_done_ = false;
  uint64_t filled_ = 0;  // batches with returns filled
  int status_ = 0;
  bool ended_run_ = false;
  std::atomic<bool> token_{false};
  std::atomic<uint64_t> written_{0};  // batches written; set by the token's holder
  SequenceSignal ended_{0};           // 1 once the run has ended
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
  auto batches = plan.threads > 1 ? std::make_unique<Batches>(source, plan, write) : nullptr;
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
    status = batches->run([&](uint64_t number) {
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
