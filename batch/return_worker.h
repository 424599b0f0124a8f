// One thread's means of reading and computing returns: a store with the
// page definitions, the results, a file buffer, and the blocks a return
// wrote (cleared for the next one instead of the whole store).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "batch/return_file_reader.h"
#include "batch/return_source.h"
#include "batch/return_text_reader.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::batch {

inline constexpr char kNotAReturn[] = "not a FISCORA 92 return data file";  // one address in every unit

class ReturnWorker {
 public:
  explicit ReturnWorker(const store::FieldStore& defined);

  // Reads return `item` of `batch` as the program reads it (no prompt, no
  // backup) into the store and computes it. Returns nullptr, or what is
  // wrong with it: kNotAReturn, or why it cannot be read. `again`: the
  // return is done a second time, and a file that is not a plain one is
  // not read (kNotReadAgain).
  const char* compute(const ReturnBatch& batch, const ReturnItem& item, bool again = false);

  const store::FieldStore& store() const { return *store_; }
  const tax::ComputationResults& results() const { return *results_; }

 private:
  const char* compute_text(std::string_view text);

  struct FreeStore {
    void operator()(store::FieldStore* store) const;
  };
  std::unique_ptr<store::FieldStore, FreeStore> store_;
  std::unique_ptr<tax::ComputationResults> results_ = std::make_unique<tax::ComputationResults>();
  std::unique_ptr<FieldSlots> slots_;
  ReturnFileReader reader_;
  WrittenBlocks written_;
};

// The message for return `item` that could not be done: "fiscora-forms:
// NAME: cannot be read: REASON" or "fiscora-forms: NAME: PROBLEM", with a
// line feed. A file's name is quoted (see quoted_name.h); a return of the
// stream is named by its number, "-:N".
std::string problem_message(const ReturnBatch& batch, const ReturnItem& item, const char* problem);

// The name of `item` for messages: quoted for a file, "-:N" in the stream.
std::string shown_name(const ReturnBatch& batch, const ReturnItem& item);

}  // namespace fiscora::batch
