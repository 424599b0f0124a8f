#include "batch/ordered_batches.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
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
// A thread that finds its slot taken spins this long (some 140 us here),
// the slot being mostly free within that, before it looks for a late
// batch to do; with none, it naps this long at a time. No one wakes it:
// a wake-up would cost the thread that fills the slot several
// microseconds while every batch after waits.
constexpr int kFillSpins = 5000;
constexpr long kNapNs = 50'000;
// Batches not finished that a waiting thread takes up, from the oldest,
// once they have taken this long: a batch is done in some 100 us here,
// and a thread the machine does not run for a while holds it up for
// milliseconds.
constexpr int kHelpedAtOnce = 2;
constexpr int64_t kLateNs = 400'000;
// Finished batches written by one write: each write is a system call
// while every batch after waits.
constexpr size_t kWrittenAtOnce = 16;
// Outputs made beyond one a slot, for batches done twice: while a late
// thread goes on with its batch, its output is one of these. Inputs
// beyond one a slot (a late thread's, while its slot holds the next
// batch's) kept for the next.
constexpr int kExtraOutputs = 3;
constexpr size_t kExtraInputsKept = 2;

int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A batch's input, read by the threads doing the batch: 2 in `state` for
// each of them, and 1 once its slot has let go of it for the next batch's
// input. Whoever ends the last of these is to keep it for another batch.
struct SharedInput {
  ReturnBatch batch;
  std::atomic<uint32_t> state{0};
};

// A batch's slot. Its input is read by the thread that took the batch's
// number and, when that thread is late, by a thread that does the batch
// again beside it: whichever finishes first claims the batch, and its
// output is the one written. A thread takes up the input with `readers`
// held up, so that the slot does not let go of it meanwhile.
struct Slot {
  Slot() = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  ~Slot() {
    delete spare.load(std::memory_order_relaxed);
    delete result.load(std::memory_order_relaxed);
    delete in.load(std::memory_order_relaxed);
  }

  std::atomic<SharedInput*> in{new SharedInput};
  SequenceSignal filled{kUnused};  // the batch whose input is in `in`
  SequenceSignal done{kUnused};    // the batch whose output is `result`
  std::atomic<uint64_t> claimed{0};  // 1 + the last batch claimed, 0 before any
  std::atomic<uint64_t> helped{0};   // 1 + the last batch a second thread took up
  std::atomic<int> readers{0};
  // When the slot's batch was filled or taken up (steady clock, ns).
  std::atomic<int64_t> begun{0};
  // The output of the batch claimed, until it is written.
  std::atomic<BatchOutput*> result{nullptr};
  // An output kept for the slot's next batch (the one last written).
  std::atomic<BatchOutput*> spare{new BatchOutput};
};

class Batches {
 public:
  Batches(ReturnSource& source, const BatchPlan& plan, const WriteBatch& write)
      : source_(source), plan_(plan), write_(write), slots_(static_cast<size_t>(plan.threads + kSpareSlots)) {}

  // A computing thread: the next batch number, its input, its output, on
  // until a batch without returns (the source's end) or the quit. While
  // its slot still holds a batch not written, the thread waits; when that
  // lasts, the batch holding up the writing is late (its thread is most
  // often not running at all), and this thread does it too.
  void compute(BatchWorker& worker) {
    for (;;) {
      if (quit_.load(std::memory_order_acquire)) return;
      const uint64_t number = next_.fetch_add(1, std::memory_order_relaxed);
      Slot& slot = slot_of(number);
      // Filling sets the slot's number without waking anyone: a wake-up
      // would cost the thread that fills, while every batch after waits.
      // A thread that finds nothing to do naps instead, a little at a time.
      while (!slot.filled.spin_for(low_bits(number), kFillSpins)) {
        for (;;) {
          if (quit_.load(std::memory_order_acquire)) return;
          const Help helped = help(worker, number);
          if (helped != Help::kNone || slot.filled.load() == low_bits(number)) break;
          slot.filled.nap(low_bits(number), kNapNs);
        }
      }
      SharedInput* input = nullptr;
      BatchOutput* out = nullptr;
      if (!take_input(slot, number, &input, &out)) continue;  // done already by a second thread
      slot.begun.store(steady_ns(), std::memory_order_relaxed);
      if (input->batch.items.empty()) {
        let_go(input);
        give_back(out);
        return;
      }
      if (out == nullptr) out = new BatchOutput;  // not to be: a slot's spare is there for its next batch
      (void)finish(worker, slot, number, input->batch, out, false);
      let_go(input);
    }
  }

  // The calling thread: fills the first slots, `filled_first` hearing how
  // many of them hold returns, then either writes every batch in order,
  // filling each slot written anew, or leaves that to the computing
  // threads and waits for the end.
  int run(const std::function<void(uint64_t)>& filled_first) {
    // The token is this thread's while it fills: a computing thread that
    // finishes a batch meanwhile leaves its writing to the drain below.
    token_.store(true, std::memory_order_seq_cst);
    for (uint64_t n = 0; n < slots_.size(); ++n) (void)fill(n);
    filled_first(filled_);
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

  // Takes up batch `number`'s input, unless the batch is claimed already
  // (false). With `out`, takes the slot's spare output too.
  bool take_input(Slot& slot, uint64_t number, SharedInput** input, BatchOutput** out) {
    slot.readers.fetch_add(1, std::memory_order_seq_cst);
    // Either the slot's filler sees this reader and waits for it, or this
    // sees the claim that comes before every filling.
    const bool open = slot.claimed.load(std::memory_order_seq_cst) <= number &&
                      slot.filled.load() == low_bits(number);
    if (open) {
      *input = slot.in.load(std::memory_order_relaxed);
      (*input)->state.fetch_add(2, std::memory_order_relaxed);
      if (out != nullptr) *out = slot.spare.exchange(nullptr, std::memory_order_acq_rel);
    }
    slot.readers.fetch_sub(1, std::memory_order_release);
    return open;
  }

  // Ends a thread's reading of `input`: the last reader of one its slot
  // has let go of keeps it for another batch.
  void let_go(SharedInput* input) {
    if (input->state.fetch_sub(2, std::memory_order_acq_rel) == 3) {
      input->state.store(0, std::memory_order_relaxed);
      const std::lock_guard<std::mutex> hold(extra_lock_);
      if (extra_inputs_.size() >= kExtraInputsKept) {
        delete input;
        return;
      }
      extra_inputs_.emplace_back(input);
    }
  }

  // Does batch `number` into `out` (taken over) and claims it: the first
  // to finish has its output written, the other's goes. The writing
  // follows when this thread may write.
  // `again`: the thread is a second one, and leaves the batch to the
  // first when it cannot be done again. False when it was not done.
  bool finish(BatchWorker& worker, Slot& slot, uint64_t number, const ReturnBatch& input, BatchOutput* out,
              bool again) {
    out->clear();
    if (again) {
      if (!worker.run_again(input, *out)) {
        give_back(out);
        return false;
      }
    } else {
      worker.run(input, *out);
    }
    out->end_output();
    uint64_t claimed = slot.claimed.load(std::memory_order_seq_cst);
    do {
      if (claimed > number) {
        give_back(out);  // the other thread's output is the batch's
        return true;
      }
    } while (!slot.claimed.compare_exchange_weak(claimed, number + 1, std::memory_order_seq_cst));
    slot.result.store(out, std::memory_order_release);
    slot.done.set(low_bits(number));
    if (plan_.computing_threads_write) write_finished();
    return true;
  }

  // A thread whose own batch `mine` waits for its slot: does the first
  // batch before it that is late and that no second thread has taken up.
  // Only the first few of those not finished are looked at: the batches
  // after are mostly on their way, and every one done twice holds an
  // output more.
  enum class Help {
    kDone,     // a batch was done
    kNotYet,   // one may be late soon: the thread is to look again
    kNone,     // every batch before is finished or taken up twice
  };
  Help help(BatchWorker& worker, uint64_t mine) {
    bool not_yet = false;
    int unfinished = 0;
    for (uint64_t n = written_.load(std::memory_order_seq_cst); n < mine; ++n) {
      Slot& slot = slot_of(n);
      if (slot.claimed.load(std::memory_order_seq_cst) > n) continue;
      if (++unfinished > kHelpedAtOnce) break;
      if (slot.filled.load() != low_bits(n)) continue;  // not filled yet: the slot's filler is on it
      uint64_t helped = slot.helped.load(std::memory_order_relaxed);
      if (helped > n) continue;
      // A batch not yet late is on its way: its thread runs.
      if (steady_ns() - slot.begun.load(std::memory_order_relaxed) < kLateNs) {
        not_yet = true;
        continue;
      }
      // An output for it; none when the late threads hold every one made.
      BatchOutput* out = take_extra();
      if (out == nullptr) return Help::kNotYet;
      SharedInput* input = nullptr;
      if (!slot.helped.compare_exchange_strong(helped, n + 1, std::memory_order_relaxed) ||
          !take_input(slot, n, &input, nullptr)) {
        give_back(out);
        continue;
      }
      if (input->batch.items.empty()) {  // the source's end: nothing to do
        let_go(input);
        give_back(out);
        continue;
      }
      const bool done = finish(worker, slot, n, input->batch, out, true);
      let_go(input);
      if (done) return Help::kDone;
    }
    return not_yet ? Help::kNotYet : Help::kNone;
  }
  static uint32_t low_bits(uint64_t number) { return static_cast<uint32_t>(number); }

  // Fills batch `number`'s slot: the next returns, or none at the source's
  // end. Only the token's holder fills.
  bool fill(uint64_t number) {
    Slot& slot = slot_of(number);
    // A thread taking up the input of the batch written is about to find
    // the batch claimed.
    while (slot.readers.load(std::memory_order_acquire) != 0) spin_pause();
    // The input of the batch before is kept when no thread reads it still.
    SharedInput* input = slot.in.load(std::memory_order_relaxed);
    if (input->state.fetch_or(1, std::memory_order_acq_rel) == 0) {
      input->state.store(0, std::memory_order_relaxed);
    } else {
      input = take_extra_input();
      slot.in.store(input, std::memory_order_relaxed);
    }
    const bool any = !source_done_ && source_.next(input->batch, plan_.returns_per_batch, plan_.bytes_per_batch);
    slot.begun.store(steady_ns(), std::memory_order_relaxed);
    if (any) {
      filled_ = number + 1;
    } else {
      source_done_ = true;
      input->batch.clear();
    }
    slot.filled.set_unheard(low_bits(number));
    return any;
  }

  // Writes the next batch, which is finished, with the finished ones right
  // after it (at most kWrittenAtOnce: one write for them all), and fills
  // their slots with the batches a ring further on. False when the run
  // ends: everything written, the output failed or a stop was asked for.
  // Only the token's holder writes.
  bool write_next() {
    const uint64_t first = written_.load(std::memory_order_relaxed);
    std::array<BatchOutput*, kWrittenAtOnce> outs;
    size_t count = 0;
    for (uint64_t n = first; count < outs.size() && n < filled_; ++n) {
      Slot& slot = slot_of(n);
      if (count > 0 && slot.done.load() != low_bits(n)) break;
      outs[count++] = slot.result.load(std::memory_order_acquire);
      if (outs[count - 1]->stop_signal != 0) break;  // nothing after it is written
    }
    for (size_t i = 0; i < count; ++i) {
      const WriteOutcome outcome = write_(*outs[i], i + 1 == count);
      status_ |= outcome.status;
      if (outs[i]->stop_signal != 0 || outcome.stop) {
        if (outs[i]->stop_signal != 0) status_ = 128 + outs[i]->stop_signal;
        end();
        return false;
      }
    }
    for (size_t i = 0; i < count; ++i) {
      const uint64_t n = first + i;
      Slot& slot = slot_of(n);
      written_.store(n + 1, std::memory_order_seq_cst);
      // The output written is the spare of the slot's next batch, unless
      // the slot kept its own (a second thread did the batch first).
      slot.result.store(nullptr, std::memory_order_relaxed);
      BatchOutput* kept = nullptr;
      if (!slot.spare.compare_exchange_strong(kept, outs[i], std::memory_order_acq_rel)) give_back(outs[i]);
      (void)fill(n + slots_.size());
    }
    if (first + count == filled_) {
      end();
      return false;
    }
    return true;
  }

  // Outputs beyond one a slot (a second thread's, or a late one's whose
  // batch was done first by another), kept for the next batch done twice:
  // at most kExtraOutputs are made. nullptr when every one is taken.
  BatchOutput* take_extra() {
    const std::lock_guard<std::mutex> hold(extra_lock_);
    if (extra_.empty()) {
      if (extra_made_ >= kExtraOutputs) return nullptr;
      ++extra_made_;
      return new BatchOutput;
    }
    BatchOutput* out = extra_.back().release();
    extra_.pop_back();
    return out;
  }
  // An input for a slot whose last one a late thread still reads.
  SharedInput* take_extra_input() {
    const std::lock_guard<std::mutex> hold(extra_lock_);
    if (extra_inputs_.empty()) return new SharedInput;
    SharedInput* input = extra_inputs_.back().release();
    extra_inputs_.pop_back();
    return input;
  }
  void give_back(BatchOutput* out) {
    if (out == nullptr) return;
    const std::lock_guard<std::mutex> hold(extra_lock_);
    extra_.emplace_back(out);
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
  std::mutex extra_lock_;  // taken only where a batch is done twice
  std::vector<std::unique_ptr<BatchOutput>> extra_;
  int extra_made_ = 0;
  std::vector<std::unique_ptr<SharedInput>> extra_inputs_;
};

struct ThreadStart {
  Batches* batches;
  const MakeWorker* make_worker;
  SequenceSignal* all_started;  // 1 once every thread is started
};

void* compute_thread(void* arg) {
  const ThreadStart* start = static_cast<const ThreadStart*>(arg);
  // The return files this thread opens and closes go into a table of its
  // own, so that the threads do not take turns at the shared one.
  (void)platform::use_own_descriptor_table();
  // Each thread makes its own worker and ends it, side by side with the
  // others rather than one after another in the calling thread, once all
  // are started: the memory a new worker takes comes page by page, each a
  // fault that holds up the calling thread's making of the next thread.
  (void)start->all_started->wait_for(1, nullptr);
  const std::unique_ptr<BatchWorker> worker = (*start->make_worker)();
  start->batches->compute(*worker);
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
    const WriteOutcome outcome = write(out, true);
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
  std::vector<ThreadStart> starts(static_cast<size_t>(std::max(plan.threads, 1)));
  std::vector<pthread_t> ids;
  bool refused = false;
  SequenceSignal all_started{0};
  // One thread more, up to plan.threads; false when none could be started.
  const auto start_thread = [&]() {
    if (refused || ids.size() >= starts.size()) return;
    ThreadStart& start = starts[ids.size()];
    start = {batches.get(), &make_worker, &all_started};
    pthread_t id;
    if (pthread_create(&id, nullptr, compute_thread, &start) != 0) {
      refused = true;
      return;
    }
    ids.push_back(id);
  };
  if (batches != nullptr) start_thread();
  if (ids.empty()) {
    status = run_here(source, plan, *make_worker(), write);
  } else {
    // A thread for every batch with returns among the first: a run of few
    // returns starts few.
    status = batches->run([&](uint64_t batches_filled) {
      while (ids.size() < batches_filled && !refused && ids.size() < starts.size()) start_thread();
      all_started.set(1);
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
