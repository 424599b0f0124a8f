#include "forms/form_printing.h"

#include <array>
#include <cstdio>

#include "forms/form_table.h"
#include "forms/printout_title.h"

namespace fiscora::forms {

namespace {
constexpr int kHeadingLines = 4;
constexpr int kFooterWidth = 65;
}  // namespace

void append_print_line(const TemplateBuffer& buffer, int heading_start, int line, std::string& out) {
  const std::string_view text = buffer.line(line);
  if (!buffer.is_page_mark(line)) {
    out.append(text);
    out += '\n';
    return;
  }
  std::array<char, 80> footer{};
  std::snprintf(footer.data(), footer.size(), "\n\n%*s%c", kFooterWidth, kTransferFooter, kFormFeed);
  out += footer.data();
  if (buffer.is_end_mark(line)) return;
  out += "\n\n";
  for (int h = heading_start; h < heading_start + kHeadingLines; ++h) {
    out.append(buffer.line(h));
    out += '\n';
  }
  out += ' ';
  out.append(text.substr(1));
  out += '\n';
}

void append_form_printout(const TemplateBuffer& buffer, int heading_start, std::string& out) {
  for (int line = 0; line < buffer.line_count; ++line) append_print_line(buffer, heading_start, line, out);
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
