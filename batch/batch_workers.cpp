#include "batch/batch_workers.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "forms/form_printing.h"
#include "forms/printout_title.h"
#include "platform/cp437_text.h"
#include "platform/stop_signals.h"
#include "tax/results_listing.h"

namespace fiscora::batch {

namespace {

// Room a listing line needs beyond the file name.
constexpr size_t kLineBytesPerEntry = 96;
// Longer names than any file name can have make write_result_lines refuse,
// within the room of an int.
constexpr size_t kMaxNameBytes = 1 << 20;
// The listing goes out in pieces of about this size.
constexpr size_t kListingBufferBytes = 64 * 1024;

// Computes every return of `batch` and hands each one computed to `each`;
// a return that cannot be done gets its message. Stops where a stop is
// asked for.
template <typename Each>
void for_each_computed(ReturnWorker& returns, const ReturnBatch& batch, BatchOutput& out, Each each) {
  for (const ReturnItem& item : batch.items) {
    if (const int signal_number = platform::stop_requested()) {
      out.stop_signal = signal_number;
      return;
    }
    if (const char* problem = returns.compute(batch, item)) {
      out.message(problem_message(batch, item, problem));
      continue;
    }
    each(item);
  }
}

}  // namespace

void ListingWorker::run(const ReturnBatch& batch, BatchOutput& out) {
  // Room for the whole batch at once: growing step by step would leave
  // every smaller buffer behind, touched.
  size_t names = 0;
  for (const ReturnItem& item : batch.items) names += batch.whole_name(item).size();
  (void)out.room(names + batch.items.size() * sizeof(tax::ComputationResults));
  for_each_computed(returns_, batch, out, [&](const ReturnItem& item) {
    const tax::ComputationResults& results = returns_.results();
    out.record(batch.name(item), std::string_view(reinterpret_cast<const char*>(&results), sizeof results));
  });
}

bool ListingWriter::list(std::string_view name, std::string_view results) {
  static_assert(std::is_trivially_copyable_v<tax::ComputationResults>);
  if (results.size() != sizeof(tax::ComputationResults)) return true;
  tax::ComputationResults r;
  std::memcpy(&r, results.data(), sizeof r);
  name_.assign(name.substr(0, std::min(name.size(), kMaxNameBytes)));
  const size_t capacity = static_cast<size_t>(tax::kResultEntries) * (name_.size() + kLineBytesPerEntry) + 1;
  if (room_ - used_ < capacity) {
    if (!flush()) return false;
    if (room_ < std::max(capacity, kListingBufferBytes)) {
      room_ = std::max(capacity, kListingBufferBytes);
      buffer_ = std::make_unique_for_overwrite<char[]>(room_);
    }
  }
  const int length = tax::write_result_lines(r, name_.c_str(), buffer_.get() + used_, static_cast<int>(capacity));
  if (length > 0) used_ += static_cast<size_t>(length);
  return true;
}

bool ListingWriter::flush() {
  const bool written = used_ == 0 || flush_(context_, std::string_view(buffer_.get(), used_));
  used_ = 0;
  return written;
}

void PrintoutWorker::run(const ReturnBatch& batch, BatchOutput& out) {
  for_each_computed(returns_, batch, out, [&](const ReturnItem& item) {
    bool named = false;
    for (int form = 0; form < forms::kForms; ++form) {
      if (only_form_ >= 0 && form != only_form_) continue;
      // A form the return does not need is not printed.
      if (!forms::form_needed(form, returns_.results())) continue;
      const ParsedTemplate& parsed = templates_[static_cast<size_t>(form)];
      if (parsed.buffer == nullptr) {
        out.message("fiscora-forms: " + shown_name(batch, item) + ": the form template " +
                    forms::kFormTable[static_cast<size_t>(form)].template_file + " cannot be read\n");
        continue;
      }
      forms::fill_parsed_form(form, *parsed.buffer, returns_.store(), returns_.results(), *form_);
      const int heading = forms::heading_start(form);
      char* at = out.room(forms::form_printout_utf8_bound(form_->lines, heading));
      out.commit(forms::put_form_printout_utf8(form_->lines, heading, at, parsed.lines));
      if (for_pdf_) {
        // The return's taxpayer as the first form printed names them.
        out.pdf_form(form, named ? std::string() : platform::cp437_as_utf8(forms::name_on_form(form, form_->lines)));
        named = true;
      }
    }
  });
}

}  // namespace fiscora::batch
