// Writing the sections of the Worksheets form: each worksheet the return
// used gets a page of its own behind the form's text, with its numbered
// lines and amounts, the place each result goes and, where the user's own
// entry on that line stands instead, both amounts. Every section turns the
// end mark into its page-mark title line and ends with a new end mark, so
// the form grows like the sheets of Schedule A; lines that would leave no
// room for the closing lines are dropped.
#pragma once

#include <string_view>

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"

namespace fiscora::forms {

class WorksheetWriter {
 public:
  WorksheetWriter(TemplateBuffer& buffer, HighlightTable& highlights) : buffer_(buffer), highlights_(highlights) {}

  // Starts a section titled `title`. False (and nothing written) when the
  // form has no end mark or no room left.
  bool begin(std::string_view title);
  // A worksheet line: its number, its label with dot leaders, its amount
  // ending on the right amount column.
  void line(std::string_view number, std::string_view label, double amount);
  // A line of text, indented under the labels.
  void text(std::string_view text);
  // Where a result went: "Result: <amount> to <destination>".
  void result(double amount, std::string_view destination);
  // For a line whose entry stands: what was entered and what the worksheet
  // gives, when they differ by a cent or more.
  void entered(std::string_view line_name, double entered_amount, double worksheet_amount);
  // Closes the section: a rule and the new end mark.
  void end();

 private:
  // A new line for the section's body, or -1 when no room is left.
  int body_line();

  TemplateBuffer& buffer_;
  HighlightTable& highlights_;
  bool open_ = false;
};

}  // namespace fiscora::forms
