#include "forms/form_printing.h"

#include <cstring>

#include "forms/printout_title.h"
#include "platform/cp437_text.h"

namespace fiscora::forms {

namespace {

constexpr int kHeadingLines = 4;
constexpr int kFooterWidth = 65;

// Two line feeds, the footer right-aligned in kFooterWidth columns and a
// form feed.
struct FooterText {
  char text[2 + kFooterWidth + 1]{};
  constexpr FooterText() {
    const std::string_view footer = kTransferFooter;
    size_t n = 0;
    text[n++] = '\n';
    text[n++] = '\n';
    for (size_t pad = footer.size(); pad < static_cast<size_t>(kFooterWidth); ++pad) text[n++] = ' ';
    for (const char c : footer) text[n++] = c;
    text[n++] = kFormFeed;
  }
  constexpr std::string_view view() const { return {text, sizeof text}; }
};
constexpr FooterText kFooter;
static_assert(std::string_view(kTransferFooter).size() <= static_cast<size_t>(kFooterWidth));

// Lays out what line `line` prints. The sink takes the form's text
// (text()) apart from the printout's own line and page ends (layout()).
// text() is told the line and the column the text begins at.
template <typename Sink>
void lay_out_line(const TemplateBuffer& buffer, int heading_start, int line, Sink& sink) {
  const std::string_view text = buffer.line(line);
  if (!buffer.is_page_mark(line)) {
    sink.text(text, line, 0);
    sink.layout("\n");
    return;
  }
  sink.layout(kFooter.view());
  if (buffer.is_end_mark(line)) return;
  sink.layout("\n\n");
  for (int h = heading_start; h < heading_start + kHeadingLines; ++h) {
    sink.text(buffer.line(h), h, 0);
    sink.layout("\n");
  }
  sink.layout(" ");
  sink.text(text.substr(1), line, 1);
  sink.layout("\n");
}

template <typename Sink>
void lay_out_form(const TemplateBuffer& buffer, int heading_start, Sink& sink) {
  for (int line = 0; line < buffer.line_count; ++line) lay_out_line(buffer, heading_start, line, sink);
}

// The code page bytes as they stand, a line control in the text marked
// as text for the printer.
struct Cp437Sink {
  std::string& out;
  void text(std::string_view t, int, int) { platform::append_marking_line_controls(t, out); }
  void layout(std::string_view t) { out.append(t); }
};

// The room the UTF-8 printout needs at most.
struct Utf8Room {
  size_t bytes = 0;
  void text(std::string_view t, int, int) { bytes += platform::cp437_utf8_bound(t.size()); }
  void layout(std::string_view t) { bytes += t.size(); }
};

struct Utf8Sink {
  char* out;
  const TemplateBuffer& buffer;
  const PrintoutLines* lines;
  void text(std::string_view t, int line, int from) {
    if (lines != nullptr && line < lines->parsed->line_count && (from == 0 || from == 1) &&
        std::memcmp(buffer.slots[static_cast<size_t>(line)].data(), lines->parsed->slots[static_cast<size_t>(line)].data(),
                    kSlotBytes) == 0) {
      // A line as the template has it; from column 1 only after an ASCII
      // column 0 (a page mark's "^"), whose UTF-8 is its one byte.
      const std::string& utf8 = lines->utf8[static_cast<size_t>(line)];
      if (from == 0 || (!utf8.empty() && static_cast<unsigned char>(utf8[0]) < 0x80)) {
        const std::string_view copied = std::string_view(utf8).substr(static_cast<size_t>(from));
        std::memcpy(out, copied.data(), copied.size());
        out += copied.size();
        return;
      }
    }
    out = platform::put_cp437_as_utf8(t, out);
  }
  void layout(std::string_view t) {
    std::memcpy(out, t.data(), t.size());
    out += t.size();
  }
};

}  // namespace

void append_print_line(const TemplateBuffer& buffer, int heading_start, int line, std::string& out) {
  Cp437Sink sink{out};
  lay_out_line(buffer, heading_start, line, sink);
}

void append_form_printout(const TemplateBuffer& buffer, int heading_start, std::string& out) {
  Cp437Sink sink{out};
  lay_out_form(buffer, heading_start, sink);
}

size_t form_printout_utf8_bound(const TemplateBuffer& buffer, int heading_start) {
  Utf8Room room;
  lay_out_form(buffer, heading_start, room);
  return room.bytes;
}

PrintoutLines::PrintoutLines(const TemplateBuffer& from) : parsed(&from) {
  for (int line = 0; line < from.line_count; ++line) utf8.push_back(platform::cp437_as_utf8(from.line(line)));
}

char* put_form_printout_utf8(const TemplateBuffer& buffer, int heading_start, char* out, const PrintoutLines* lines) {
  Utf8Sink sink{out, buffer, lines};
  lay_out_form(buffer, heading_start, sink);
  return sink.out;
}

bool print_form_text(int form_index, const char* template_dir, const store::FieldStore& store,
                     const tax::ComputationResults& results, std::string& out, std::string* name) {
  FilledForm form;
  if (load_form(form_index, template_dir, store, results, form) != 0) return false;
  append_form_printout(form.lines, heading_start(form_index), out);
  if (name != nullptr) *name = name_on_form(form_index, form.lines);
  return true;
}

bool print_form_from_text(int form_index, std::string_view template_text, const store::FieldStore& store,
                          const tax::ComputationResults& results, std::string& out, std::string* name) {
  FilledForm form;
  if (fill_form_from_text(form_index, template_text, store, results, form) != 0) return false;
  append_form_printout(form.lines, heading_start(form_index), out);
  if (name != nullptr) *name = name_on_form(form_index, form.lines);
  return true;
}

}  // namespace fiscora::forms
