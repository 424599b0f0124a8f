// Schedule SE: one copy of the form for each person with self-employment
// tax, written into the freshly read template "SCHDSE92.TMP". A second
// person's copy goes behind the first, from the name line on, and starts a
// page of its own.
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// Whether the return needs Schedule SE: a person owes self-employment tax.
bool schedule_se_needed(const tax::ComputationResults& results);

// Writes the return into `buffer` and sets `highlights`. Returns 0.
int fill_schedule_se(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                     HighlightTable& highlights);

}  // namespace fiscora::forms
