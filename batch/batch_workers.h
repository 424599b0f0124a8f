// What fiscora-forms does with each return of a batch: its listing of
// computed results, or its printed forms (as text, or for the PDF that
// the writing thread makes of them).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "batch/ordered_batches.h"
#include "batch/return_worker.h"
#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "forms/template_buffer.h"

namespace fiscora::batch {

// The listing of each return's computed results, written by the thread
// that computes it, so that the writing thread only writes it out.
class ListingWorker : public BatchWorker {
 public:
  explicit ListingWorker(const store::FieldStore& defined) : returns_(defined) {}
  void run(const ReturnBatch& batch, BatchOutput& out) override { (void)run_batch(batch, out, false); }
  bool run_again(const ReturnBatch& batch, BatchOutput& out) override { return run_batch(batch, out, true); }

 private:
  bool run_batch(const ReturnBatch& batch, BatchOutput& out, bool again);

  ReturnWorker returns_;
  std::string long_name_;  // a name cut to what the listing takes
};

// The templates of the four forms, each read once for the run, with their
// lines in UTF-8; nullptr for one the package does not carry.
struct ParsedTemplate {
  const forms::TemplateBuffer* buffer = nullptr;
  const forms::PrintoutLines* lines = nullptr;
};
using ParsedTemplates = std::array<ParsedTemplate, forms::kForms>;

class PrintoutWorker : public BatchWorker {
 public:
  // `only_form` -1 prints all four; with `for_pdf` every form's printout
  // is a piece of its own, named by the taxpayer on the first one.
  PrintoutWorker(const store::FieldStore& defined, const ParsedTemplates& templates, int only_form, bool for_pdf)
      : returns_(defined), templates_(templates), only_form_(only_form), for_pdf_(for_pdf) {}
  void run(const ReturnBatch& batch, BatchOutput& out) override { (void)run_batch(batch, out, false); }
  bool run_again(const ReturnBatch& batch, BatchOutput& out) override { return run_batch(batch, out, true); }

 private:
  bool run_batch(const ReturnBatch& batch, BatchOutput& out, bool again);

  ReturnWorker returns_;
  const ParsedTemplates& templates_;
  const int only_form_;
  const bool for_pdf_;
  std::unique_ptr<forms::FilledForm> form_ = std::make_unique<forms::FilledForm>();
};

}  // namespace fiscora::batch
