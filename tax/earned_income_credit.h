// Schedule EIC: which line 6c children are qualifying children (stage 0)
// and the earned income credit by the Earned Income Credit Table (stage 4).
#pragma once

#include "store/field_store.h"
#include "tax/computation_results.h"
#include "tax/rule_tables.h"

namespace fiscora::tax {

// Where a line 6c child's Schedule EIC entries are (Personal Information
// section): on page 2 (rows 1 to 4) and page 3 (rows 5 to 8), per row one
// letter, "S" a full-time student, "D" permanently and totally disabled,
// and the year of birth. `row` is 0..3 within the page.
inline constexpr int kChildrenFirstPage = 2;
inline constexpr int kChildrenLastPage = 3;
inline constexpr int kChildRowsPerPage = 4;
constexpr int child_status_field(int page, int row) { return (page == kChildrenFirstPage ? 22 : 20) + 2 * row; }
constexpr int child_year_field(int page, int row) { return child_status_field(page, row) + 1; }
// The first of a row's five line 6c fields (name, under age 1, number,
// relationship, months).
constexpr int child_first_field(int page, int row) { return (page == kChildrenFirstPage ? 2 : 0) + 5 * row; }

// Health insurance premiums paid for a qualifying child (Tax Adjustments
// section, Payments page).
inline constexpr int kPremiumsPage = 3;
inline constexpr int kPremiumsField = 6;
// Line 56 itself on that page.
inline constexpr int kEarnedIncomeCreditField = 2;

// What one line 6c row says for Schedule EIC.
struct ChildFacts {
  bool named = false;
  int months = 0;
  int birth_year = 0;  // 0 when none is entered (or it cannot be one)
  bool under_age_1 = false;
  bool student = false;
  bool disabled = false;
};
// True when such a child is a qualifying child for the tax year; with
// `born_in_year` set when it was born in it.
bool is_qualifying_child(const ChildFacts& child, bool& born_in_year);

// The whole-dollar credit of the table band holding `income`: figured at
// the band's midpoint, the smaller of the credit rate on the earned income
// up to its limit and the largest credit less the phase-out rate on the
// income over the phase-out amount; 0 for no income or from the income
// limit on.
double eic_table_amount(double income, const CreditRates& rates);

// Fills `eic_lines` and `eic_outcome` from the qualifying children of
// stage 0, `earned_income`, `computed_agi` and the premiums paid.
void figure_earned_income_credit(ComputationResults& results, double premiums);

}  // namespace fiscora::tax
