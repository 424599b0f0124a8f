/*
 * Holds the table of return forms and the three ways to fill one in: from a template file, from
 * template text, or from a template already parsed. Each way puts the blank lines into the form
 * first and then calls the entry's fill-in, which writes over them and sets the highlights. The
 * need for a form is a separate question: filling does not ask it, so callers check `form_needed`
 * themselves.
 */
#include "forms/form_table.h"

#include <cstdio>

#include "forms/fill_1040.h"
#include "forms/fill_form_6251.h"
#include "forms/fill_schedule_a.h"
#include "forms/fill_schedule_b.h"
#include "forms/fill_schedule_d.h"
#include "forms/fill_schedule_eic.h"
#include "forms/fill_schedule_se.h"
#include "forms/fill_worksheets.h"
#include "forms/worksheet_sections.h"

namespace fiscora::forms {

// The position is the form index, so the order must agree with the index constants in the header,
// such as `kWorksheetsForm` = 4.
const std::array<FormEntry, kForms> kFormTable{{
    {"F104092.TMP", fill_1040, 0, nullptr},
    {"SCHEDA92.TMP", fill_schedule_a, 0, nullptr},
    {"SCHEDB92.TMP", fill_schedule_b, 4, nullptr},
    {"SCHEDD92.TMP", fill_schedule_d, 0, nullptr},
    {"WORKSH92.TMP", fill_worksheets, 0, any_worksheet_used},
    {"SCHDSE92.TMP", fill_schedule_se, 0, schedule_se_needed},
    {"SCHEIC92.TMP", fill_schedule_eic, 0, needs_schedule_eic},
    {"F625192.TMP", fill_form_6251, 0, needs_form_6251},
}};

bool form_needed(int form_index, const tax::ComputationResults& results) {
  // The range check must come before the cast, which would turn a negative index into a huge one.
  if (form_index < 0 || form_index >= kForms) return false;
  const Needed needed = kFormTable[static_cast<size_t>(form_index)].needed;
  return needed == nullptr || needed(results);
}

int heading_start(int form_index) {
  if (form_index < 0 || form_index >= kForms) return 0;
  return kFormTable[static_cast<size_t>(form_index)].heading_start;
}

int load_form(int form_index, const char* template_dir, const store::FieldStore& store,
              const tax::ComputationResults& results, FilledForm& form) {
  // Cleared before the first check, so that an early return does not leave the previous form's
  // lines behind.
  form.lines.clear();
  form.highlights.clear();
  if (form_index < 0 || form_index >= kForms) return -1;
  const FormEntry& entry = kFormTable[static_cast<size_t>(form_index)];
  std::array<char, 4096> path{};
  // A null or empty directory means the current one.
  const char* dir = template_dir != nullptr && template_dir[0] != '\0' ? template_dir : ".";
  const int n = std::snprintf(path.data(), path.size(), "%s/%s", dir, entry.template_file);
  // `snprintf` returns the full length even when it cuts the text, so a path of 4096 characters or
  // more is refused instead of opening a shortened name.
  if (n < 0 || static_cast<size_t>(n) >= path.size()) return -1;
  if (load_template_file(path.data(), form.lines) < 0) return -1;
  entry.fill_in(store, results, form.lines, form.highlights);
  return 0;
}

}  // namespace fiscora::forms

namespace fiscora::forms {

int fill_form_from_text(int form_index, std::string_view template_text, const store::FieldStore& store,
                        const tax::ComputationResults& results, FilledForm& form) {
  form.lines.clear();
  form.highlights.clear();
  if (form_index < 0 || form_index >= kForms) return -1;
  load_template_text(template_text, form.lines);
  kFormTable[static_cast<size_t>(form_index)].fill_in(store, results, form.lines, form.highlights);
  return 0;
}

int fill_parsed_form(int form_index, const TemplateBuffer& parsed, const store::FieldStore& store,
                     const tax::ComputationResults& results, FilledForm& form) {
  form.highlights.clear();
  if (form_index < 0 || form_index >= kForms) {
    form.lines.clear();
    return -1;
  }
  // The fill-in writes into this copy, which leaves `parsed` blank for the next return.
  form.lines = parsed;
  kFormTable[static_cast<size_t>(form_index)].fill_in(store, results, form.lines, form.highlights);
  return 0;
}

}  // namespace fiscora::forms
