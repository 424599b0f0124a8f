// The worksheets the 1992 instructions give for three income lines:
// Schedule SE (self-employment tax, Form 1040 lines 25 and 47), taxable
// social security benefits (line 21b) and the IRA deduction limit (lines
// 24a and 24b). Pure functions of their arguments and of the results they
// are given; the income stage calls them and puts their results on the
// lines whose own entries were left empty.
#pragma once

#include "tax/computation_results.h"

namespace fiscora::tax {

// One person's Schedule SE from the net farm and business profits and the
// person's wages, into that person's part of `schedule_se_lines`. Returns
// the self-employment tax (0 for net earnings under the least that owe it).
double figure_schedule_se(ComputationResults& results, int person, double farm, double business, double wages);

// Taxable social security benefits and the IRA deductions of the lines
// whose entries were left empty (see `entered_marks`), from the income
// lines as they stand: the benefits in `social_security_lines`, the
// contributions and compensation in `ira_lines`. The IRA limits use a
// modified AGI with the benefits figured without any IRA deduction; the
// benefits are then figured again with them.
void figure_income_worksheets(ComputationResults& results);

}  // namespace fiscora::tax
