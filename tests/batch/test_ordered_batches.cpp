// Batches done by many threads come out in their order, and a run that
// must stop ends with every thread.
#include "batch/ordered_batches.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

namespace fiscora::batch {
namespace {

// Names n0, n1, ...: the returns of the tests.
struct Names {
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
  explicit Names(int count) {
    for (int i = 0; i < count; ++i) texts.push_back("n" + std::to_string(i));
    for (const std::string& t : texts) pointers.push_back(t.c_str());
  }
};

// Writes each name as a line, a message for every seventh; some returns
// take longer, so that later batches are done before earlier ones.
class EchoWorker : public BatchWorker {
 public:
  explicit EchoWorker(int stop_at = -1) : stop_at_(stop_at) {}
  void run(const ReturnBatch& batch, BatchOutput& out) override {
    for (const ReturnItem& item : batch.items) {
      const std::string name = batch.name(item);
      const int n = std::stoi(name.substr(1));
      if (n == stop_at_) {
        out.stop_signal = 15;
        return;
      }
      if (n % 13 == 0) ::usleep(200);
      if (n % 7 == 0) {
        out.message(name + "!\n");
        continue;
      }
      char* at = out.room(name.size() + 1);
      name.copy(at, name.size());
      at[name.size()] = '\n';
      out.commit(at + name.size() + 1);
    }
  }

 private:
  const int stop_at_;
};

struct Written {
  std::string output;
  std::string messages;
  int batches = 0;
};

WriteBatch writer(Written& written, int stop_after = -1) {
  return [&written, stop_after](const BatchOutput& out, bool) {
    WriteOutcome outcome;
    for (const BatchOutput::Piece& p : out.pieces()) {
      if (p.kind == BatchOutput::Piece::kOutput) written.output += out.bytes(p);
      if (p.kind == BatchOutput::Piece::kMessage) {
        written.messages += out.note(p);
        written.output += "|";
        outcome.status = 1;
      }
    }
    outcome.stop = ++written.batches == stop_after;
    return outcome;
  };
}

TEST(OrderedBatches, OutputInTheOrderOfTheReturnsWhateverTheThreads) {
  constexpr int kReturns = 500;
  Names names(kReturns);
  std::string expected_output;
  std::string expected_messages;
  for (int i = 0; i < kReturns; ++i) {
    if (i % 7 == 0) {
      expected_output += "|";
      expected_messages += "n" + std::to_string(i) + "!\n";
    } else {
      expected_output += "n" + std::to_string(i) + "\n";
    }
  }
  for (const bool computing_threads_write : {true, false}) {
    for (const int threads : {1, 2, 8, 32}) {
      for (const size_t per_batch : {size_t{1}, size_t{3}, size_t{64}, size_t{1000}}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(per_batch) + " a batch" +
                     (computing_threads_write ? ", written by them" : ", written by the caller"));
        ReturnSource source(names.pointers);
        Written written;
        const int status = run_batches(source, {per_batch, 1 << 16, threads, computing_threads_write},
                                       [] { return std::make_unique<EchoWorker>(); }, writer(written));
        EXPECT_EQ(status, 1);
        EXPECT_EQ(written.output, expected_output);
        EXPECT_EQ(written.messages, expected_messages);
      }
    }
  }
}

TEST(OrderedBatches, ARunWithoutReturnsEnds) {
  for (const bool computing_threads_write : {true, false}) {
    SCOPED_TRACE(computing_threads_write);
    ReturnSource source(std::vector<const char*>{});
    Written written;
    EXPECT_EQ(run_batches(source, {4, 1 << 16, 8, computing_threads_write},
                          [] { return std::make_unique<EchoWorker>(); }, writer(written)),
              0);
    EXPECT_EQ(written.batches, 0);
  }
}

TEST(OrderedBatches, AStopEndsTheRunWithEveryThread) {
  Names names(2000);
  for (const bool computing_threads_write : {true, false}) {
    for (const int threads : {1, 6}) {
      SCOPED_TRACE(std::to_string(threads) + (computing_threads_write ? " threads, written by them" : " threads"));
      const BatchPlan plan{4, 1 << 16, threads, computing_threads_write};
      {
        // The output fails after three batches: nothing more is written.
        ReturnSource source(names.pointers);
        Written written;
        run_batches(source, plan, [] { return std::make_unique<EchoWorker>(); }, writer(written, 3));
        EXPECT_EQ(written.batches, 3);
      }
      {
        // A stop asked for at return 101: what came before is written.
        ReturnSource source(names.pointers);
        Written written;
        const int status = run_batches(source, plan, [] { return std::make_unique<EchoWorker>(101); }, writer(written));
        EXPECT_EQ(status, 128 + 15);
        EXPECT_EQ(written.output.substr(written.output.size() - 6), "\nn100\n");
      }
    }
  }
}

// The thread that first takes up the batch holding n5 stops there until
// that batch is written, which only a second thread doing it too can
// bring about; the late thread's own output, marked, must not be written.
// A bound of 20 s on the wait keeps a failing run from hanging.
TEST(OrderedBatches, ABatchHeldUpIsDoneByAnotherThread) {
  constexpr int kReturns = 400;
  Names names(kReturns);
  std::string expected;
  for (int i = 0; i < kReturns; ++i) expected += "n" + std::to_string(i) + "\n";
  for (const bool computing_threads_write : {true, false}) {
    SCOPED_TRACE(computing_threads_write ? "written by the computing threads" : "written by the caller");
    std::atomic<bool> held{false};
    std::atomic<bool> written{false};
    class HeldWorker : public BatchWorker {
     public:
      HeldWorker(std::atomic<bool>& held, std::atomic<bool>& written) : held_(held), written_(written) {}
      void run(const ReturnBatch& batch, BatchOutput& out) override {
        bool late = false;
        for (const ReturnItem& item : batch.items) {
          if (std::string(batch.name(item)) == "n5" && !held_.exchange(true)) {
            for (int waited = 0; !written_.load() && waited < 20'000; ++waited) ::usleep(1000);
            late = true;
          }
        }
        for (const ReturnItem& item : batch.items) {
          const std::string line = std::string(batch.name(item)) + (late ? " late\n" : "\n");
          char* at = out.room(line.size());
          line.copy(at, line.size());
          out.commit(at + line.size());
        }
      }

     private:
      std::atomic<bool>& held_;
      std::atomic<bool>& written_;
    };
    ReturnSource source(names.pointers);
    std::string output;
    const WriteBatch write = [&](const BatchOutput& out, bool) {
      for (const BatchOutput::Piece& p : out.pieces()) output += out.bytes(p);
      if (output.find("n5") != std::string::npos) written.store(true);
      return WriteOutcome{};
    };
    const int status = run_batches(source, {4, 1 << 16, 4, computing_threads_write},
                                   [&] { return std::make_unique<HeldWorker>(held, written); }, write);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(held.load());
    EXPECT_EQ(output, expected);
  }
}

}  // namespace
}  // namespace fiscora::batch
