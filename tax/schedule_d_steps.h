// The two Schedule D steps that the tax stage runs: the tax with the 28 %
// maximum rate on net capital gain, and the capital loss carryover. Both
// work on `results` alone (Schedule D entries 36 to 60, the tax lines).
#pragma once

#include "tax/computation_results.h"

namespace fiscora::tax {

// When a net long-term gain and a net gain meet a taxable income above the
// 28 % bracket: fills entries 36 to 44, replaces `tax` and marks only the
// Schedule D box. Returns 1 when it applied, else 0.
int capital_gains_rate_tax(ComputationResults& results);

// When the net loss exceeds the allowed loss or taxable income is 0: fills
// entries 45 to 60 (53 short-term, 60 long-term carryover). Returns 1 when
// it ran, else 0.
int capital_loss_carryover(ComputationResults& results);

}  // namespace fiscora::tax
