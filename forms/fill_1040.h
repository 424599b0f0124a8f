// Form 1040: the Personal Information entries (names, numbers, address,
// filing status boxes, exemptions and dependents), the exemption counts,
// the check marks and the amounts of lines 7 to 64, written into the
// freshly read template "F104092.TMP".
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// Writes the return into `buffer` and sets `highlights` to the form's
// highlight areas (every placement on lines 6 to 160). Returns 0.
int fill_1040(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
              HighlightTable& highlights);

}  // namespace fiscora::forms
