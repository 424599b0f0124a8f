// Schedule B: name and number, the amounts of lines 2 to 4 and 6 to 10,
// and the interest and dividend payers of the Income section with their
// amounts, written into the freshly read template "SCHEDB92.TMP".
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// Writes the return into `buffer` and sets `highlights` to the form's
// areas. Returns 0.
int fill_schedule_b(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights);

}  // namespace fiscora::forms
