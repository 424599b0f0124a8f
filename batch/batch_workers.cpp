#include "batch/batch_workers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "forms/form_printing.h"
#include "forms/printout_title.h"
#include "platform/cp437_text.h"
#include "platform/stop_signals.h"
#include "tax/results_listing.h"

namespace fiscora::batch {

namespace {

// Longer names than any file name can have are cut, so that a listing
// stays within the room of an int.
constexpr size_t kMaxNameBytes = 1 << 20;

// Computes every return of `batch` and hands each one computed to `each`;
// a return that cannot be done gets its message. Stops where a stop is
// asked for. `again`: the batch is done a second time; false when a return
// cannot be read again.
template <typename Each>
bool for_each_computed(ReturnWorker& returns, const ReturnBatch& batch, BatchOutput& out, bool again, Each each) {
  for (const ReturnItem& item : batch.items) {
    if (const int signal_number = platform::stop_requested()) {
      out.stop_signal = signal_number;
      return true;
    }
    if (const char* problem = returns.compute(batch, item, again)) {
      if (problem == kNotReadAgain) return false;
      out.message(problem_message(batch, item, problem));
      continue;
    }
    each(item);
  }
  return true;
}

}  // namespace

bool ListingWorker::run_batch(const ReturnBatch& batch, BatchOutput& out, bool again) {
  // Room for the whole batch at once: growing step by step would copy
  // what is written, and a buffer large enough is not touched beyond it.
  size_t room = 0;
  for (const ReturnItem& item : batch.items) {
    room += static_cast<size_t>(tax::result_lines_room(std::min(batch.whole_name(item).size(), kMaxNameBytes)));
  }
  (void)out.room(room);
  return for_each_computed(returns_, batch, out, again, [&](const ReturnItem& item) {
    const char* name = batch.name(item);
    size_t length = std::strlen(name);
    if (length > kMaxNameBytes) {
      long_name_.assign(name, kMaxNameBytes);
      name = long_name_.c_str();
      length = kMaxNameBytes;
    }
    const size_t capacity = static_cast<size_t>(tax::result_lines_room(length));
    char* at = out.room(capacity);
    const int written = tax::write_result_lines(returns_.results(), name, at, static_cast<int>(capacity));
    if (written > 0) out.commit(at + written);
  });
}

bool PrintoutWorker::run_batch(const ReturnBatch& batch, BatchOutput& out, bool again) {
  return for_each_computed(returns_, batch, out, again, [&](const ReturnItem& item) {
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
