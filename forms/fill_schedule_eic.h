// Schedule EIC: name and number, the qualifying children and the two
// youngest of them, and the credit figured by the Earned Income Credit
// Table, written into the freshly read template "SCHEIC92.TMP".
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// The return claims the credit: Form 1040 line 56 is more than 0.
bool needs_schedule_eic(const tax::ComputationResults& results);

// What the credit came to, in words, for the result line of Part I.
const char* eic_outcome_text(const tax::ComputationResults& results);

// Writes the return into `buffer` and sets `highlights` to the form's
// areas. Returns 0.
int fill_schedule_eic(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                      HighlightTable& highlights);

}  // namespace fiscora::forms
