// The PDF that fiscora-forms --pdf writes: the printed pages of the forms
// in the order they are printed, one PDF page per printed page. A named
// file is written under a temporary name beside it and renamed when it is
// complete, so that a failure leaves no partial PDF; "-" is standard output.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_table.h"
#include "platform/pdf/text_pdf.h"

namespace fiscora::batch {

class PdfFile {
 public:
  PdfFile(std::string path, std::FILE* out);
  // Removes the temporary file of a PDF that was not committed.
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // Makes the temporary file. False with `error` set when it cannot.
  bool open(std::string& error);
  // The printout of form `form_index` (code page 437, as F1 prints it)
  // and the taxpayer's name as that form shows it.
  void add_printout(int form_index, std::string_view cp437, std::string_view name_cp437);
  // Ends the document and puts it in place. False with `error` set when
  // any of it could not be written; nothing is left under either name then.
  bool commit(std::string& error);

 private:
  void remove_temporary();
  // The PDF's name in messages.
  std::string shown_name() const;

  std::string path_;
  std::FILE* out_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
  bool write_failed_ = false;
  int write_errno_ = 0;  // why the first failed write failed
  std::unique_ptr<platform::TextPdfWriter> writer_;
  bool forms_[forms::kForms]{};
  std::vector<std::string> names_;
};

}  // namespace fiscora::batch
