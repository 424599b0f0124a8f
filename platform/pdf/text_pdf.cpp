#include "platform/pdf/text_pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few bytes while it reads its configuration
// files, once per process; the leak checker of the sanitizer builds is
// told not to count what fontconfig itself allocates.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace fiscora::platform {

namespace {

constexpr const char* kFontPattern = "DejaVu Sans Mono:spacing=mono";
// The baseline of a line, as a share of the line pitch below the line's
// top: capitals then sit in the line's band.
constexpr double kBaselineShare = 0.8;

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The monospaced font fontconfig finds for kFontPattern, or nullptr with
// `error` set when it finds none (fontconfig substitutes the nearest font
// it has, which may be proportional).
cairo_font_face_t* monospaced_font(std::string& error) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontPattern));
  if (pattern == nullptr) {
    error = "the font pattern cannot be read";
    return nullptr;
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  int spacing = 0;
  if (match == nullptr || FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch ||
      (spacing != FC_MONO && spacing != FC_CHARCELL)) {
    if (match != nullptr) FcPatternDestroy(match);
    error = "no monospaced font is installed (Debian: fonts-dejavu-core)";
    return nullptr;
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);  // the face holds its own reference
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_font_face_status(face));
    cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

}  // namespace

std::vector<PdfPage> printout_pages(std::string_view utf8) {
  std::vector<PdfPage> pages;
  PdfPage page;
  bool marked = false;  // the page holds something other than blanks
  size_t pos = 0;
  while (pos <= utf8.size()) {
    size_t end = utf8.find_first_of("\n\f", pos);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool at_end = end == utf8.size();
    // An empty piece before a form feed or the end is where the next line
    // would have begun, not a line.
    const bool page_end = at_end || utf8[end] == '\f';
    if (!(page_end && line.empty())) {
      if (page.size() == static_cast<size_t>(kPdfLines)) {
        pages.push_back(std::move(page));
        page.clear();
      }
      page.push_back(line);
      if (line.find_first_not_of(" \r") != std::string_view::npos) marked = true;
    }
    if (at_end) break;
    if (utf8[end] == '\f') {
      pages.push_back(std::move(page));
      page.clear();
      marked = false;
    }
    pos = end + 1;
  }
  if (marked) pages.push_back(std::move(page));
  return pages;
}

struct TextPdfWriter::State {
  Sink sink;
  bool sink_failed = false;
  std::string error;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_scaled_font_t* font = nullptr;  // owned by cr's font state
  int pages = 0;
  bool finished = false;

  static cairo_status_t write_bytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<State*>(closure);
    if (self->sink_failed) return CAIRO_STATUS_WRITE_ERROR;
    if (!self->sink(std::string_view(reinterpret_cast<const char*>(data), length))) {
      self->sink_failed = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  bool failed() {
    if (!error.empty()) return true;
    cairo_status_t status = cr != nullptr ? cairo_status(cr) : CAIRO_STATUS_NULL_POINTER;
    if (status == CAIRO_STATUS_SUCCESS && surface != nullptr) status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) return false;
    error = sink_failed ? "the PDF cannot be written" : cairo_status_to_string(status);
    return true;
  }

  // One run of characters without blanks, from column `col` of line `row`:
  // every character in its own cell, whatever width the font gives it.
  void draw_run(std::string_view text, int row, int col) {
    const double x = kPdfMargin + col * kPdfCellWidth;
    const double y = kPdfMargin + (row + kBaselineShare) * kPdfLinePitch;
    cairo_glyph_t* glyphs = nullptr;
    int glyph_count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    if (cairo_scaled_font_text_to_glyphs(font, x, y, text.data(), static_cast<int>(text.size()), &glyphs,
                                         &glyph_count, &clusters, &cluster_count, &flags) != CAIRO_STATUS_SUCCESS) {
      return;  // not UTF-8: the run stays empty
    }
    // Clusters in text order: each is one character here, and its glyphs
    // move to the character's cell.
    int glyph = 0;
    int column = col;
    size_t byte = 0;
    for (int c = 0; c < cluster_count; ++c) {
      const cairo_text_cluster_t& cluster = clusters[c];
      if (cluster.num_glyphs > 0 && glyph < glyph_count) {
        const double shift = kPdfMargin + column * kPdfCellWidth - glyphs[glyph].x;
        for (int g = glyph; g < glyph + cluster.num_glyphs && g < glyph_count; ++g) glyphs[g].x += shift;
      }
      glyph += cluster.num_glyphs;
      for (int b = 0; b < cluster.num_bytes && byte < text.size(); ++b, ++byte) {
        if (!is_continuation(text[byte])) ++column;
      }
    }
    cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs, glyph_count, clusters,
                           cluster_count, flags);
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
  }

  void draw_line(std::string_view line, int row) {
    int col = 0;
    size_t pos = 0;
    while (pos < line.size() && col < kPdfColumns) {
      if (line[pos] == ' ') {
        ++pos;
        ++col;
        continue;
      }
      // A run up to the next blank or the last column.
      const size_t start = pos;
      const int start_col = col;
      while (pos < line.size() && line[pos] != ' ') {
        if (!is_continuation(line[pos])) {
          if (col == kPdfColumns) break;
          ++col;
        }
        ++pos;
      }
      draw_run(line.substr(start, pos - start), row, start_col);
      if (col == kPdfColumns) break;
    }
  }
};

TextPdfWriter::TextPdfWriter(Sink sink, const PdfDocumentInfo& info) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.sink = std::move(sink);
  cairo_font_face_t* face = monospaced_font(s.error);
  if (face == nullptr) return;
  s.surface = cairo_pdf_surface_create_for_stream(&State::write_bytes, &s, kPdfPageWidth, kPdfPageHeight);
  set_info(info);
  s.cr = cairo_create(s.surface);
  cairo_set_font_face(s.cr, face);
  cairo_font_face_destroy(face);  // the context holds it

  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(s.cr, options);
  cairo_font_options_destroy(options);

  // The size at which one character's advance fills a cell: box-drawing
  // rules then join from cell to cell.
  cairo_set_font_size(s.cr, 1.0);
  cairo_text_extents_t extents{};
  cairo_text_extents(s.cr, "M", &extents);
  const double size = extents.x_advance > 0 ? kPdfCellWidth / extents.x_advance : kPdfLinePitch;
  cairo_set_font_size(s.cr, size);
  cairo_set_source_rgb(s.cr, 0, 0, 0);
  s.font = cairo_get_scaled_font(s.cr);
  (void)s.failed();
}

TextPdfWriter::~TextPdfWriter() {
  State& s = *state_;
  if (s.cr != nullptr) cairo_destroy(s.cr);
  if (s.surface != nullptr) {
    // An unfinished document goes nowhere.
    if (!s.finished) s.sink_failed = true;
    cairo_surface_destroy(s.surface);
  }
}

bool TextPdfWriter::ok() const { return !state_->failed(); }

const std::string& TextPdfWriter::error() const { return state_->error; }

int TextPdfWriter::pages() const { return state_->pages; }

void TextPdfWriter::set_info(const PdfDocumentInfo& info) {
  State& s = *state_;
  if (s.surface == nullptr || s.finished) return;
  const std::pair<cairo_pdf_metadata_t, const std::string*> entries[] = {
      {CAIRO_PDF_METADATA_TITLE, &info.title},
      {CAIRO_PDF_METADATA_AUTHOR, &info.author},
      {CAIRO_PDF_METADATA_CREATOR, &info.creator},
  };
  for (const auto& [key, value] : entries) cairo_pdf_surface_set_metadata(s.surface, key, value->c_str());
}

void TextPdfWriter::add_page(const PdfPage& lines) {
  State& s = *state_;
  if (s.failed() || s.finished) return;
  const size_t rows = std::min(lines.size(), static_cast<size_t>(kPdfLines));
  for (size_t row = 0; row < rows; ++row) s.draw_line(lines[row], static_cast<int>(row));
  cairo_show_page(s.cr);
  ++s.pages;
}

bool TextPdfWriter::finish() {
  State& s = *state_;
  if (s.finished) return false;
  if (!s.failed() && s.pages == 0) s.error = "there is nothing to print";
  if (!s.error.empty()) s.sink_failed = true;  // nothing more goes out
  s.finished = true;
  if (s.cr != nullptr) {
    cairo_destroy(s.cr);
    s.cr = nullptr;
  }
  if (s.surface == nullptr) return false;
  cairo_surface_finish(s.surface);
  const cairo_status_t status = cairo_surface_status(s.surface);
  cairo_surface_destroy(s.surface);
  s.surface = nullptr;
  if (!s.error.empty()) return false;
  if (status != CAIRO_STATUS_SUCCESS || s.sink_failed) {
    s.error = s.sink_failed ? "the PDF cannot be written" : cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool write_text_pdf(const std::vector<PdfPage>& pages, const PdfDocumentInfo& info, std::string& pdf,
                    std::string& error) {
  std::string bytes;
  TextPdfWriter writer(
      [&bytes](std::string_view chunk) {
        bytes.append(chunk);
        return true;
      },
      info);
  for (const PdfPage& page : pages) writer.add_page(page);
  if (!writer.finish()) {
    error = writer.error();
    return false;
  }
  pdf = std::move(bytes);
  return true;
}

}  // namespace fiscora::platform
