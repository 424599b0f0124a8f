// The five computation stages, one per input section. Each reads only its
// own section's values and earlier results, clears the blocks it owns and
// fills them, passing over the copies that `entered` leaves unmarked. compute_section dispatches to them.
#pragma once

#include "store/field_store.h"
#include "tax/computation_results.h"
#include "tax/entered_copies.h"

namespace fiscora::tax {

// Stage 0: social security numbers, filing status, line 33 marks, exemptions.
void compute_personal(const store::FieldStore& store, ComputationResults& results,
                      const EnteredCopies& entered = kAllCopies);
// Stage 1: Form 1040 lines 7 to 31, Schedule B, earned income, withholding.
void compute_income(const store::FieldStore& store, ComputationResults& results,
                    const EnteredCopies& entered = kAllCopies);
// Total income (line 23), adjusted gross income (line 31) and
// `computed_agi` from the income lines and the adjustments total as they stand.
void total_income_and_agi(ComputationResults& results);
// Stage 2: Schedule D, Form 1040 lines 13 and 14, income and AGI again.
void compute_capital_gains(const store::FieldStore& store, ComputationResults& results,
                           const EnteredCopies& entered = kAllCopies);
// Stage 3: Schedule A and the itemized deductions.
void compute_itemized(const store::FieldStore& store, ComputationResults& results,
                      const EnteredCopies& entered = kAllCopies);
// Stage 4: Form 1040 lines 32 to 64, then the Schedule D steps.
void compute_tax(const store::FieldStore& store, ComputationResults& results,
                 const EnteredCopies& entered = kAllCopies);

}  // namespace fiscora::tax
