// Schedule A: name and number, the amounts of lines 1 to 26, the payees of
// line 9b, and behind the form the sheets A-1 to A-4 that list the items
// entered for lines 7, 19, 20 and 25. Each sheet turns the template's end
// mark into its page-mark title line and ends with a new end mark, so the
// template grows.
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// Writes the return into `buffer` (raising its line count by the sheet
// lines) and sets `highlights` to the form's areas, the sheet rows
// included. Returns 0.
int fill_schedule_a(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights);

}  // namespace fiscora::forms
