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

// Room a listing line needs beyond the file name.
constexpr size_t kLineBytesPerEntry = 96;
// Longer names than any file name can have make write_result_lines refuse,
// within the room of an int.
constexpr size_t kMaxNameBytes = 1 << 20;

}  // namespace

void ListingWorker::run(const ReturnBatch& batch, BatchOutput& out) {
  for (const ReturnItem& item : batch.items) {
    if (const int signal_number = platform::stop_requested()) {
      out.stop_signal = signal_number;
      return;
    }
    if (const char* problem = returns_.compute(batch, item)) {
      out.message(problem_message(batch, item, problem));
      continue;
    }
    const char* name = batch.name(item);
    const size_t name_length = std::min<size_t>(std::strlen(name), kMaxNameBytes);
    const size_t capacity = static_cast<size_t>(tax::kResultEntries) * (name_length + kLineBytesPerEntry) + 1;
    char* at = out.room(capacity);
    const int length = tax::write_result_lines(returns_.results(), name, at, static_cast<int>(capacity));
    if (length > 0) out.commit(at + length);
  }
}

void PrintoutWorker::run(const ReturnBatch& batch, BatchOutput& out) {
  for (const ReturnItem& item : batch.items) {
    if (const int signal_number = platform::stop_requested()) {
      out.stop_signal = signal_number;
      return;
    }
    if (const char* problem = returns_.compute(batch, item)) {
      out.message(problem_message(batch, item, problem));
      continue;
    }
    bool named = false;
    for (int form = 0; form < forms::kForms; ++form) {
      if (only_form_ >= 0 && form != only_form_) continue;
      const forms::TemplateBuffer* parsed = templates_[static_cast<size_t>(form)];
      if (parsed == nullptr) {
        out.message("fiscora-forms: " + shown_name(batch, item) + ": the form template " +
                    forms::kFormTable[static_cast<size_t>(form)].template_file + " cannot be read\n");
        continue;
      }
      forms::fill_parsed_form(form, *parsed, returns_.store(), returns_.results(), *form_);
      const int heading = forms::heading_start(form);
      char* at = out.room(forms::form_printout_utf8_bound(form_->lines, heading));
      out.commit(forms::put_form_printout_utf8(form_->lines, heading, at));
      if (for_pdf_) {
        // The return's taxpayer as the first form printed names them.
        out.pdf_form(form, named ? std::string() : platform::cp437_as_utf8(forms::name_on_form(form, form_->lines)));
        named = true;
      }
    }
  }
}

}  // namespace fiscora::batch
