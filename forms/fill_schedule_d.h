// Schedule D: name and number, the amounts the capital gains computation
// left, the two worksheets when they are in use, and every described
// transaction of the four transaction lists, two lines each, with the
// continuation areas behind the form for rows that do not fit on it.
#pragma once

#include "forms/highlight_table.h"
#include "forms/template_buffer.h"
#include "store/field_store.h"
#include "tax/computation_results.h"

namespace fiscora::forms {

// Writes the return into `buffer` and sets `highlights` to the form's
// areas, which follow the signs of the gain-or-loss entries and whether
// the worksheets are used. Returns 0.
int fill_schedule_d(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                    HighlightTable& highlights);

}  // namespace fiscora::forms
