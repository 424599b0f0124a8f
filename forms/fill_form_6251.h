// Form 6251: name and number, and the lines of the alternative minimum tax
// with the exemption worksheet, written into the freshly read template
// "F625192.TMP".
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// The return owes the tax: Form 1040 line 48 is more than 0.
bool needs_form_6251(const tax::ComputationResults& results);

// Writes the return into `buffer` and sets `highlights` to the form's
// areas. Returns 0.
int fill_form_6251(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                   HighlightTable& highlights);

}  // namespace fiscora::forms
