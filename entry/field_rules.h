// The automatic field rules that keep related fields of a page consistent:
// the campaign fund boxes of the Label page, the filing status boxes of the
// Status page, the exemption boxes of the Exemptions page, and the totals
// of the amount lists of the Deductions section. Each changes the values of
// the copy it is given and shows the change in the page area at once.
#pragma once

#include "entry/amount_format.h"
#include "entry/page_copy.h"
#include "screen/toolkit.h"
#include "tax/computation_results.h"

namespace fiscora::entry {

// Applies the rules that concern field `d` of `page`; does nothing for all
// other sections, pages and fields. Filing status and the dependency mark
// are those of the last run of the personal information stage.
// Totals are formatted with `format`.
void field_rules(screen::Toolkit& tk, const PageCopy& page, const tax::ComputationResults& results, int d,
                 AmountFormat& format);

// True for the Deductions pages whose last field holds the total of their
// amount list.
constexpr bool keeps_page_total(int page) { return page != 5 && page != 8; }

}  // namespace fiscora::entry
