// The returns of a run done by several threads and written out by the
// calling one in their order, byte for byte what one thread would write.
// The batches are handed out by one counter that each thread takes the
// next number from; a batch goes through its own slot (input, output and
// two sequence numbers), so that no lock is shared by the threads: a
// thread waits only on the slot of its own batch, when every slot holds a
// batch not yet written, and the writer on the slot of the next batch to
// write. The writer is either the calling thread or, taking turns by a
// token, the computing thread that finished the next batch to write.
// A batch that holds up the others for long (its thread is not running)
// is done again by a waiting thread; the first output finished is the
// one written, so a worker's output must depend on its batch alone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "batch/batch_output.h"
#include "batch/return_source.h"

namespace fiscora::batch {

// Does the returns of a batch, one thread's worth of state.
class BatchWorker {
 public:
  virtual ~BatchWorker() = default;
  virtual void run(const ReturnBatch& batch, BatchOutput& out) = 0;
  // Does a batch a second time, beside a thread late with it. False when
  // it cannot be done again as it was the first time (a return that comes
  // from a pipe or a device): the output is not to be used.
  virtual bool run_again(const ReturnBatch& batch, BatchOutput& out) {
    run(batch, out);
    return true;
  }
};

struct BatchPlan {
  size_t returns_per_batch = 8;
  size_t bytes_per_batch = 64 * 1024;  // of names and texts read, beyond a batch's first return
  int threads = 1;                     // 1: everything in the calling thread
  // Whether a computing thread may write: the one that finishes the next
  // batch to write writes it and the finished ones after it, so that no
  // thread is woken to write. False where writing needs what only the
  // calling thread has (files it opens while writing stay in its own
  // descriptor table): the calling thread writes every batch.
  bool computing_threads_write = true;
};

// What writing a batch gave: status bits for the exit status (1 when a
// return could not be done) and whether the run must stop (the output
// failed).
struct WriteOutcome {
  int status = 0;
  bool stop = false;
};

using MakeWorker = std::function<std::unique_ptr<BatchWorker>()>;
// Writes a batch's output, in the order of the batches. Without `last`,
// more batches follow at once and the output may be held (its bytes stay
// as they are) until the call with `last`, which writes all held. After
// an outcome with `stop` no call follows: what is held is not written.
using WriteBatch = std::function<WriteOutcome(const BatchOutput&, bool last)>;

// Runs every return of `source`. Returns the exit status so far: 0, 1, or
// 128 + the signal for a stop asked for by a signal.
int run_batches(ReturnSource& source, const BatchPlan& plan, const MakeWorker& make_worker, const WriteBatch& write);

// The processors this process may run on (its affinity mask).
int available_processors();

}  // namespace fiscora::batch
