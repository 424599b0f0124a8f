#include "batch/return_worker.h"

#include "batch/quoted_name.h"
#include "store/return_file_format.h"
#include "tax/compute_section.h"

namespace fiscora::batch {

ReturnWorker::ReturnWorker(const store::FieldStore& defined)
    : store_(std::make_unique<store::FieldStore>(defined)), slots_(std::make_unique<FieldSlots>(defined)) {
  store_->clear_values();
}

const char* ReturnWorker::compute(const ReturnBatch& batch, const ReturnItem& item) {
  if (item.problem != nullptr) return item.problem;
  if (item.in_stream) return compute_text(batch.text(item));
  std::string_view text;
  if (const char* reason = reader_.read(batch.name(item), text)) return reason;
  return compute_text(text);
}

const char* ReturnWorker::compute_text(std::string_view text) {
  written_.clear(*store_);  // the store as empty as clear_values leaves it
  const tax::EnteredCopies* entered = &written_.entered_copies();
  if (!read_written_return(*store_, *slots_, text, written_)) {
    written_.clear(*store_);
    const bool accepted = store::read_return_data(*store_, text, nullptr).accepted;
    written_.note(text);
    if (!accepted) return kNotAReturn;
    entered = &tax::kAllCopies;  // the general reading does not tell
  }
  *results_ = tax::ComputationResults{};
  tax::compute_all(*store_, *results_, *entered);
  return nullptr;
}

std::string shown_name(const ReturnBatch& batch, const ReturnItem& item) {
  if (item.in_stream) return batch.name(item);
  return quoted_name(batch.whole_name(item));
}

std::string problem_message(const ReturnBatch& batch, const ReturnItem& item, const char* problem) {
  std::string text = "fiscora-forms: " + shown_name(batch, item) + ": ";
  if (problem != kNotAReturn) text += "cannot be read: ";
  text += problem;
  text += '\n';
  return text;
}

}  // namespace fiscora::batch
