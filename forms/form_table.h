// The return forms in their order: Form 1040, Schedules A, B and D, the
// Worksheets form, Schedule SE, Schedule EIC and Form 6251, each with its template file, its
// fill-in, the template lines that head every printed page and whether
// the return needs it. Form index kForms stands for leaving the forms.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

inline constexpr int kForms = 8;
inline constexpr int kLastForm = kForms - 1;
inline constexpr int kLeaveForms = kForms;
// Form indices of the forms after the four schedules.
inline constexpr int kWorksheetsForm = 4;
inline constexpr int kScheduleSEForm = 5;
inline constexpr int kScheduleEICForm = 6;
inline constexpr int kForm6251Form = 7;

using FillIn = int (*)(const store::FieldStore&, const tax::ComputationResults&, TemplateBuffer&, HighlightTable&);
using Needed = bool (*)(const tax::ComputationResults&);

struct FormEntry {
  const char* template_file;
  FillIn fill_in;
  int16_t heading_start;  // the first of the four heading lines
  Needed needed;          // nullptr: every return has the form
};

extern const std::array<FormEntry, kForms> kFormTable;

// A form ready to be shown or printed.
struct FilledForm {
  TemplateBuffer lines;
  HighlightTable highlights;
};

// The heading start of a form: 4 for Schedule B, else 0.
int heading_start(int form_index);

// Whether the return needs form `form_index` (false for no such form).
bool form_needed(int form_index, const tax::ComputationResults& results);

// Reads the template of form `form_index` from `template_dir` and fills it
// in. Returns 0; -1 when there is no such form or its template cannot be
// opened, which leaves the form empty (no lines, no highlights).
int load_form(int form_index, const char* template_dir, const store::FieldStore& store,
              const tax::ComputationResults& results, FilledForm& form);

// The same with the template's text already in memory. -1 only when there
// is no such form.
int fill_form_from_text(int form_index, std::string_view template_text, const store::FieldStore& store,
                        const tax::ComputationResults& results, FilledForm& form);

// The same with the template already read into a buffer (read once,
// filled for many returns). -1 only when there is no such form.
int fill_parsed_form(int form_index, const TemplateBuffer& parsed, const store::FieldStore& store,
                     const tax::ComputationResults& results, FilledForm& form);

}  // namespace fiscora::forms
