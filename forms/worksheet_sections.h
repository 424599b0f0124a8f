// The worksheets the Worksheets form shows, in their order: each says
// whether the return used it and writes its section through a
// WorksheetWriter. Adding a worksheet is one more row of
// kWorksheetSections (worksheet_sections.cpp) and its two functions,
// declared here and defined in a file of their own.
#pragma once

#include <array>

#include "forms/worksheet_writer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

struct WorksheetSection {
  const char* name;  // in the list of worksheets used on the form's first page
  bool (*used)(const tax::ComputationResults& results);
  void (*write)(const store::FieldStore& store, const tax::ComputationResults& results, WorksheetWriter& out);
};

inline constexpr int kWorksheetSectionCount = 5;
extern const std::array<WorksheetSection, kWorksheetSectionCount> kWorksheetSections;

// Whether the return used any worksheet (the Worksheets form is needed).
bool any_worksheet_used(const tax::ComputationResults& results);

// Taxable social security benefits (Form 1040 line 21b).
bool social_security_worksheet_used(const tax::ComputationResults& results);
void write_social_security_worksheet(const store::FieldStore& store, const tax::ComputationResults& results,
                                     WorksheetWriter& out);
// The IRA deduction limit (lines 24a and 24b).
bool ira_worksheet_used(const tax::ComputationResults& results);
void write_ira_worksheet(const store::FieldStore& store, const tax::ComputationResults& results, WorksheetWriter& out);
// Self-employment tax and its deduction (Schedule SE, lines 47 and 25).
bool self_employment_worksheet_used(const tax::ComputationResults& results);
void write_self_employment_worksheet(const store::FieldStore& store, const tax::ComputationResults& results,
                                     WorksheetWriter& out);

// One line of a worksheet section: its number, its label and the entry of
// the worksheet's results block it shows.
struct WorksheetLine {
  const char* number;
  const char* label;
  int entry;
};
// Writes `lines` with the amounts of `block`.
template <size_t N>
void write_lines(const std::array<WorksheetLine, N>& lines, const double* block, WorksheetWriter& out) {
  for (const WorksheetLine& l : lines) out.line(l.number, l.label, block[l.entry]);
}
// The earned income credit (Schedule EIC, line 56).
bool earned_income_credit_worksheet_used(const tax::ComputationResults& results);
void write_earned_income_credit_worksheet(const store::FieldStore& store, const tax::ComputationResults& results,
                                          WorksheetWriter& out);
// The alternative minimum tax (Form 6251, line 48).
bool minimum_tax_worksheet_used(const tax::ComputationResults& results);
void write_minimum_tax_worksheet(const store::FieldStore& store, const tax::ComputationResults& results,
                                 WorksheetWriter& out);

// For a worksheet's line whose own entry stands: `out.entered` with the
// line's amount as the return has it and what the worksheet gives.
void note_entered(const tax::ComputationResults& results, int target, double line_amount, const char* line_name,
                  WorksheetWriter& out);

}  // namespace fiscora::forms
