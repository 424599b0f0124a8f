// The Worksheets form: the template "WORKSH92.TMP" with the name line and
// the list of the worksheets the return used, and behind it a section per
// worksheet used (see worksheet_sections.h).
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// Writes the return into `buffer` (raising its line count by the
// sections) and sets `highlights`. Returns 0.
int fill_worksheets(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights);

}  // namespace fiscora::forms
