/*
 * Gives the shared computed return its storage and starting values.
 */
#include "tax/computation_results.h"

namespace fiscora::tax {

ComputationResults computation_results;

}  // namespace fiscora::tax
