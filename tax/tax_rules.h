// The three 1992 tax rules: standard deduction (line 34), exemption amount
// with its phase-out (line 36) and the tax on a taxable income by the Tax
// Table and Tax Rate Schedules (line 38). Pure functions of their
// arguments and of the personal information results in `results`
// (`filing_status`, `line33_marks`, `exemption_counts`).
#pragma once

#include <cstdint>

#include "tax/computation_results.h"

namespace fiscora::tax {

// `box_count`: the counted line 33a boxes (`age_blind_box_count`, 0..4).
double standard_deduction(const ComputationResults& results, int16_t box_count, double earned_income);

double exemption_amount(const ComputationResults& results, double adjusted_gross_income);

// Whole dollars below a taxable income of 100000, with cents from there on.
double regular_tax(const ComputationResults& results, double taxable_income);

}  // namespace fiscora::tax
