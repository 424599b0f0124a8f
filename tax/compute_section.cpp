/*
 * Runs one stage picked by section number, or all five in a row over the same results. A single
 * stage does not rerun the others, so it works with whatever they last left in the results.
 */
#include "tax/compute_section.h"

#include "tax/stages.h"

namespace fiscora::tax {

int compute_section(int16_t section, const store::FieldStore& store, ComputationResults& results) {
  switch (section) {
    case 0: compute_personal(store, results); return 0;
    case 1: compute_income(store, results); return 0;
    case 2: compute_capital_gains(store, results); return 0;
    case 3: compute_itemized(store, results); return 0;
    case 4: compute_tax(store, results); return 0;
    default: return -1;
  }
}

// Order matters: later stages use and partly overwrite earlier entries, such as the AGI.
void compute_all(const store::FieldStore& store, ComputationResults& results, const EnteredCopies& entered) {
  compute_personal(store, results, entered);
  compute_income(store, results, entered);
  compute_capital_gains(store, results, entered);
  compute_itemized(store, results, entered);
  compute_tax(store, results, entered);
}

}  // namespace fiscora::tax
