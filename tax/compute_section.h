// The tax computation: one stage per input section. It reads the field
// store at fixed coordinates and writes only `results`; it draws nothing.
#pragma once

#include <cstdint>

#include "store/field_store.h"
#include "tax/computation_results.h"
#include "tax/entered_copies.h"

namespace fiscora::tax {

inline constexpr int16_t kStages = 5;

// Runs the stage of `section` (0 personal information, 1 income, 2 capital
// gains, 3 itemized deductions, 4 tax, credits and payments). Returns 0, or
// -1 without doing anything for a section outside 0..4.
int compute_section(int16_t section, const store::FieldStore& store, ComputationResults& results);

// The complete computation: stages 0 to 4 in order, passing over the
// copies that `entered` leaves unmarked (they must hold nothing).
void compute_all(const store::FieldStore& store, ComputationResults& results,
                 const EnteredCopies& entered = kAllCopies);

}  // namespace fiscora::tax
