/*
 * Fills the Worksheets form in two passes over the same section table: one lists the names of the
 * worksheets used, the other writes their sections.
 */
#include "forms/fill_worksheets.h"

#include <string>

#include "forms/placements.h"
#include "forms/worksheet_sections.h"

namespace fiscora::forms {

namespace {

constexpr int kNameLine = 5;
constexpr int kUsedLine = 7;
constexpr int kUsedCol = 33;

}  // namespace

int fill_worksheets(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights) {
  highlights.clear();
  put_schedule_name_line(buffer, kNameLine, store, results);
  highlights.add_full_line(kNameLine);

  // Two used sections named A and B give "A, B"; with none used the line reads "none".
  std::string used;
  for (const WorksheetSection& section : kWorksheetSections) {
    if (!section.used(results)) continue;
    if (!used.empty()) used += ", ";
    used += section.name;
  }
  put_text(buffer, kUsedLine, kUsedCol, used.empty() ? "none" : used);
  highlights.add_full_line(kUsedLine);

  WorksheetWriter out(buffer, highlights);
  // The same test in the same order keeps the sections in step with the list above.
  for (const WorksheetSection& section : kWorksheetSections) {
    if (section.used(results)) section.write(store, results, out);
  }
  return 0;
}

}  // namespace fiscora::forms
