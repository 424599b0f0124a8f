// Form 6251: the alternative minimum tax (Form 1040 line 48) from what the
// return holds — the deductions that the minimum tax does not allow added
// back to Form 1040 line 35, the overall limitation of itemized deductions
// undone, the exemption with its phase-out, 24 %, less the regular tax.
#pragma once

#include "tax/computation_results.h"

namespace fiscora::tax {

// The reduction of itemized deductions by the overall limitation: what
// Schedule A line 26 lacks of the sum of the lines it adds up.
double itemized_limitation_amount(const ComputationResults& results);

// Fills `amt_lines` from Schedule A, Form 1040 lines 10, 34, 35, 38 and 43
// and the filing status. `itemizing`: line 34 is the itemized deductions.
void figure_minimum_tax(ComputationResults& results, bool itemizing);

}  // namespace fiscora::tax
