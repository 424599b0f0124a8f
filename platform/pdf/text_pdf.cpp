#include "platform/pdf/text_pdf.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/pdf/cairo_library.h"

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
cairo_font_face_t* monospaced_font(const CairoLibrary& c, std::string& error) {
  FcPattern* pattern = c.FcNameParse(reinterpret_cast<const FcChar8*>(kFontPattern));
  if (pattern == nullptr) {
    error = "the font pattern cannot be read";
    return nullptr;
  }
  c.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  c.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = c.FcFontMatch(nullptr, pattern, &result);
  c.FcPatternDestroy(pattern);
  int spacing = 0;
  if (match == nullptr || c.FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch ||
      (spacing != FC_MONO && spacing != FC_CHARCELL)) {
    if (match != nullptr) c.FcPatternDestroy(match);
    error = "no monospaced font is installed (Debian: fonts-dejavu-core)";
    return nullptr;
  }
  cairo_font_face_t* face = c.cairo_ft_font_face_create_for_pattern(match);
  c.FcPatternDestroy(match);  // the face holds its own reference
  if (c.cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    error = c.cairo_status_to_string(c.cairo_font_face_status(face));
    c.cairo_font_face_destroy(face);
    return nullptr;
  }
  return face;
}

// The next character of UTF-8 `text` from `pos` (moved past it); U+FFFD
// for a byte that begins no character.
char32_t next_character(std::string_view text, size_t& pos) {
  const auto b0 = static_cast<unsigned char>(text[pos++]);
  if (b0 < 0x80) return b0;
  int more = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (more < 0 || b0 > 0xF4) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> more);
  for (; more > 0; --more) {
    if (pos >= text.size() || !is_continuation(text[pos])) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  return cp;
}

// The font's glyph for each character, looked up the first time it is
// drawn: 256 blocks of 256 code points, made as they are needed.
class GlyphIndex {
 public:
  static constexpr unsigned long kNone = ~0ul;  // the font has no glyph for it
  static constexpr unsigned long kUnknown = ~0ul - 1;

  // The entry of `cp`, or nullptr beyond the table (looked up every time).
  unsigned long* find(char32_t cp) {
    if (cp >= 0x10000) return nullptr;
    auto& block = blocks_[cp >> 8];
    if (block == nullptr) {
      block = std::make_unique<std::array<unsigned long, 256>>();
      block->fill(kUnknown);
    }
    return &(*block)[cp & 0xFF];
  }

 private:
  std::array<std::unique_ptr<std::array<unsigned long, 256>>, 256> blocks_;
};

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
  const CairoLibrary* c = nullptr;
  Sink sink;
  bool sink_failed = false;
  std::string error;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_scaled_font_t* font = nullptr;  // owned by cr's font state
  int pages = 0;
  bool finished = false;
  GlyphIndex glyph_index;
  // One line's glyphs, clusters and characters, kept for the next line.
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string drawn;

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
    cairo_status_t status = cr != nullptr ? c->cairo_status(cr) : CAIRO_STATUS_NULL_POINTER;
    if (status == CAIRO_STATUS_SUCCESS && surface != nullptr) status = c->cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) return false;
    error = sink_failed ? "the PDF cannot be written" : c->cairo_status_to_string(status);
    return true;
  }

  // The glyph of the character `utf8` (code point `cp`), or kNone.
  unsigned long glyph_of(char32_t cp, std::string_view utf8) {
    unsigned long* entry = glyph_index.find(cp);
    if (entry != nullptr && *entry != GlyphIndex::kUnknown) return *entry;
    cairo_glyph_t* found = nullptr;
    int count = 0;
    unsigned long index = GlyphIndex::kNone;
    if (c->cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &found, &count,
                                            nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
      if (count > 0) index = found[0].index;
      c->cairo_glyph_free(found);
    }
    if (entry != nullptr) *entry = index;
    return index;
  }

  // A whole line as one run of glyphs: every character in its own cell,
  // whatever width the font gives it, blanks left empty.
  void draw_line(std::string_view line, int row) {
    glyphs.clear();
    clusters.clear();
    drawn.clear();
    const double y = kPdfMargin + (row + kBaselineShare) * kPdfLinePitch;
    size_t pos = 0;
    for (int col = 0; pos < line.size() && col < kPdfColumns; ++col) {
      const size_t start = pos;
      const char32_t cp = next_character(line, pos);
      if (cp == ' ') continue;
      const std::string_view utf8 = line.substr(start, pos - start);
      if (cp == 0xFFFD && utf8 != "\uFFFD") continue;  // not UTF-8: the cell stays empty
      const unsigned long index = glyph_of(cp, utf8);
      if (index == GlyphIndex::kNone) continue;
      glyphs.push_back({index, kPdfMargin + col * kPdfCellWidth, y});
      clusters.push_back({static_cast<int>(utf8.size()), 1});
      drawn.append(utf8);
    }
    if (glyphs.empty()) return;
    c->cairo_show_text_glyphs(cr, drawn.data(), static_cast<int>(drawn.size()), glyphs.data(),
                              static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                              cairo_text_cluster_flags_t{});
  }
};

TextPdfWriter::TextPdfWriter(Sink sink, const PdfDocumentInfo& info) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.sink = std::move(sink);
  s.c = cairo_library(s.error);
  if (s.c == nullptr) return;
  const CairoLibrary& c = *s.c;
  cairo_font_face_t* face = monospaced_font(c, s.error);
  if (face == nullptr) return;
  s.surface = c.cairo_pdf_surface_create_for_stream(&State::write_bytes, &s, kPdfPageWidth, kPdfPageHeight);
  set_info(info);
  s.cr = c.cairo_create(s.surface);
  c.cairo_set_font_face(s.cr, face);
  c.cairo_font_face_destroy(face);  // the context holds it

  cairo_font_options_t* options = c.cairo_font_options_create();
  c.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  c.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  c.cairo_set_font_options(s.cr, options);
  c.cairo_font_options_destroy(options);

  // The size at which one character's advance fills a cell: box-drawing
  // rules then join from cell to cell.
  c.cairo_set_font_size(s.cr, 1.0);
  cairo_text_extents_t extents{};
  c.cairo_text_extents(s.cr, "M", &extents);
  const double size = extents.x_advance > 0 ? kPdfCellWidth / extents.x_advance : kPdfLinePitch;
  c.cairo_set_font_size(s.cr, size);
  c.cairo_set_source_rgb(s.cr, 0, 0, 0);
  s.font = c.cairo_get_scaled_font(s.cr);
  (void)s.failed();
}

TextPdfWriter::~TextPdfWriter() {
  State& s = *state_;
  if (s.cr != nullptr) s.c->cairo_destroy(s.cr);
  if (s.surface != nullptr) {
    // An unfinished document goes nowhere.
    if (!s.finished) s.sink_failed = true;
    s.c->cairo_surface_destroy(s.surface);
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
  for (const auto& [key, value] : entries) s.c->cairo_pdf_surface_set_metadata(s.surface, key, value->c_str());
}

void TextPdfWriter::add_page(const PdfPage& lines) {
  State& s = *state_;
  if (s.failed() || s.finished) return;
  const size_t rows = std::min(lines.size(), static_cast<size_t>(kPdfLines));
  for (size_t row = 0; row < rows; ++row) s.draw_line(lines[row], static_cast<int>(row));
  s.c->cairo_show_page(s.cr);
  ++s.pages;
}

bool TextPdfWriter::finish() {
  State& s = *state_;
  if (s.finished) return false;
  if (!s.failed() && s.pages == 0) s.error = "there is nothing to print";
  if (!s.error.empty()) s.sink_failed = true;  // nothing more goes out
  s.finished = true;
  if (s.cr != nullptr) {
    s.c->cairo_destroy(s.cr);
    s.cr = nullptr;
  }
  if (s.surface == nullptr) return false;
  s.c->cairo_surface_finish(s.surface);
  const cairo_status_t status = s.c->cairo_surface_status(s.surface);
  s.c->cairo_surface_destroy(s.surface);
  s.surface = nullptr;
  if (!s.error.empty()) return false;
  if (status != CAIRO_STATUS_SUCCESS || s.sink_failed) {
    s.error = s.sink_failed ? "the PDF cannot be written" : s.c->cairo_status_to_string(status);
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
