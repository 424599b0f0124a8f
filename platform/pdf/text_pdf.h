// Printed pages as a PDF: pages of text lines in, a PDF document out. Every
// page is US Letter with the 66 lines and 80 columns of a line printer page
// inside half-inch margins, set in a monospaced font (DejaVu Sans Mono,
// found through fontconfig) that is embedded in the file. Each character
// stands in its own cell, so the text keeps its columns exactly.
//
// This is the only code that draws PDF; nothing outside it sees the
// drawing library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fiscora::platform {

// The document information of a PDF.
struct PdfDocumentInfo {
  std::string title;    // what it is, such as "Form 1040"
  std::string author;   // whose it is: the taxpayer's name
  std::string creator = "FISCORA 92 " FISCORA_VERSION;  // the program and its version
};

// Page geometry in PDF points (1/72 inch), measured from the page's top
// left corner.
inline constexpr double kPdfPageWidth = 612;   // 8.5 inches
inline constexpr double kPdfPageHeight = 792;  // 11 inches
inline constexpr double kPdfMargin = 36;       // half an inch on every side
inline constexpr int kPdfLines = 66;
inline constexpr int kPdfColumns = 80;
inline constexpr double kPdfCellWidth = (kPdfPageWidth - 2 * kPdfMargin) / kPdfColumns;
inline constexpr double kPdfLinePitch = (kPdfPageHeight - 2 * kPdfMargin) / kPdfLines;

// One page: up to kPdfLines lines of UTF-8 text, one column per character.
// Lines past the last one and characters past the last column are not
// shown; blanks are left empty.
using PdfPage = std::vector<std::string_view>;

// The pages of a text printout: every form feed ends a page, and a page of
// more than kPdfLines lines goes on on the next one, as on continuous
// paper. What follows the last form feed is a page of its own when it holds
// anything but blanks and line ends. Carriage returns are ignored.
std::vector<PdfPage> printout_pages(std::string_view utf8);

class TextPdfWriter {
 public:
  // Takes the bytes of the document as they are made; false stops the
  // writing (the document is then not complete).
  using Sink = std::function<bool(std::string_view bytes)>;

  // Check ok(): without a monospaced font or a working PDF surface nothing
  // can be written and error() says why.
  TextPdfWriter(Sink sink, const PdfDocumentInfo& info);
  ~TextPdfWriter();
  TextPdfWriter(const TextPdfWriter&) = delete;
  TextPdfWriter& operator=(const TextPdfWriter&) = delete;

  bool ok() const;
  const std::string& error() const;

  // The document information can still change until finish().
  void set_info(const PdfDocumentInfo& info);
  void add_page(const PdfPage& lines);
  int pages() const;
  // Ends the document. True when every byte of it reached the sink; a
  // document without pages is refused.
  bool finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole document at once: the PDF of `pages`, or false with `error` set.
bool write_text_pdf(const std::vector<PdfPage>& pages, const PdfDocumentInfo& info, std::string& pdf,
                    std::string& error);

}  // namespace fiscora::platform
