// The computed return: every amount, count and mark of Form 1040 and
// Schedules A, B and D that the stages produce, laid out in form-line
// order. One program-wide instance; the return forms read it directly.
#pragma once

#include <array>
#include <cstdint>

namespace fiscora::tax {

// "X" or the empty text.
using Mark = std::array<char, 2>;
// A social security number as entered: 11 characters and a NUL.
using SsnText = std::array<char, 12>;

inline constexpr int kIncomeLines = 30;
inline constexpr int kScheduleBLines = 8;
inline constexpr int kScheduleDLines = 65;
inline constexpr int kScheduleALines = 27;
inline constexpr int kTaxLines = 31;
inline constexpr int kEicLines = 14;
inline constexpr int kEicChildrenListed = 2;
inline constexpr int kAmtLines = 34;
inline constexpr int kPersons = 2;
inline constexpr int kSocialSecurityLines = 11;
inline constexpr int kIraLines = 8;
inline constexpr int kSelfEmploymentLines = 13;

// Named entries of `income_lines` (Form 1040 lines 7 to 31).
namespace income_line {
enum : int {
  wages_total = 0,
  taxable_interest = 1,
  tax_exempt_interest = 2,
  dividend_income = 3,
  capital_gain = 7,
  capital_gain_distributions = 8,
  ira_distributions_total = 10,
  pensions_total = 12,
  social_security_benefits = 17,
  taxable_social_security = 18,
  total_income = 20,
  your_ira_deduction = 21,
  spouse_ira_deduction = 22,
  self_employment_tax_half = 23,
  early_withdrawal_penalty = 26,
  total_adjustments = 28,
  adjusted_gross_income = 29,
};
}  // namespace income_line

// Named entries of `tax_lines` (Form 1040 lines 32 to 64).
namespace tax_line {
enum : int {
  agi = 0,
  deduction = 1,
  agi_less_deduction = 2,
  exemptions = 3,
  taxable_income = 4,
  tax_addition = 5,
  tax = 6,
  additional_taxes = 7,
  tax_and_additional = 8,
  foreign_tax_credit = 11,
  credits_total = 13,
  tax_after_credits = 14,
  minimum_tax = 16,
  self_employment_tax = 15,
  total_tax = 21,
  tax_withheld = 22,
  earned_income_credit = 24,
  total_payments = 28,
  overpayment = 29,
  amount_owed = 30,
};
}  // namespace tax_line

// Named entries of `eic_lines`, the Schedule EIC credit figured by the
// Earned Income Credit Table: each credit is looked up for earned income
// and, from the first band reduced by the phase-out on, for AGI, and the
// smaller amount is taken.
namespace eic_line {
enum : int {
  earned_income = 0,
  basic_for_earned_income = 1,
  agi = 2,
  basic_for_agi = 3,
  basic_credit = 4,
  premiums = 5,
  health_for_earned_income = 6,
  health_for_agi = 7,
  health_table = 8,
  health_credit = 9,  // at most the premiums
  young_child_for_earned_income = 10,
  young_child_for_agi = 11,
  young_child_credit = 12,
  total = 13,
};
}  // namespace eic_line

// Why the Schedule EIC credit is what it is (`eic_outcome`).
namespace eic_outcome {
enum : int16_t { figured = 0, separate_return = 1, no_qualifying_child = 2, no_earned_income = 3, income_too_high = 4 };
}  // namespace eic_outcome

// Named entries of `amt_lines`: Form 6251 lines 1 to 28 (entry = line - 1)
// and, from entry 28 on, the six lines of the exemption worksheet.
namespace amt_line {
enum : int {
  standard_deduction = 0,
  medical = 1,
  taxes = 2,
  miscellaneous = 4,
  tax_refund = 5,
  adjustments_total = 14,
  income_less_deductions = 15,  // Form 1040 line 35
  itemized_limitation = 17,     // the overall limitation, as a negative amount
  combined = 18,
  amti = 20,
  exemption = 21,
  amti_over_exemption = 22,
  tentative_at_rate = 23,
  tentative_minimum_tax = 25,
  regular_tax = 26,
  minimum_tax = 27,
  exemption_base = 28,
  exemption_amti = 29,
  exemption_threshold = 30,
  exemption_excess = 31,
  exemption_reduction = 32,
  exemption_result = 33,
};
}  // namespace amt_line
// Entries of `social_security_lines`: the lines of the social security
// benefits worksheet (taxable benefits, Form 1040 line 21b).
namespace social_security_line {
enum : int {
  benefits = 0,            // 1 line 21a
  half_benefits = 1,       // 2 half of line 1
  other_income = 2,        // 3 lines 7, 8a, 9 to 15, 16b, 17b, 18 to 20 and 22
  tax_exempt_interest = 3, // 4 line 8b
  income = 4,              // 5 lines 2 + 3 + 4
  adjustments = 5,         // 6 line 30
  income_less_adjustments = 6,  // 7 line 5 - line 6, 0 if less
  base = 7,                // 8 25,000, 32,000 or 0
  excess = 8,              // 9 line 7 - line 8, 0 if less
  half_excess = 9,         // 10 half of line 9
  taxable = 10,            // 11 the smaller of lines 2 and 10
};
}  // namespace social_security_line

// Entries of one person's part of `ira_lines` (person p at p * kIraLines).
namespace ira_line {
enum : int {
  contributions = 0,   // IRA contributions entered for the year
  compensation = 1,    // wages, alimony and net self-employment earnings
  modified_agi = 2,    // AGI without any IRA deduction
  phase_out_end = 3,   // modified AGI at which the limit falls to 0; 0 when not covered
  room = 4,            // phase-out end - modified AGI (0 when not covered)
  limit = 5,           // the most the person may deduct
  deduction = 6,       // the smaller of contributions and limit: the worksheet's result
  used = 7,            // line 24a or 24b as the return has it
};
}  // namespace ira_line

// Entries of one person's Schedule SE in `schedule_se_lines` (person p at
// p * kSelfEmploymentLines); the comments give the 1992 form's lines.
namespace se_line {
enum : int {
  farm = 0,                  // 1 net farm profit (Form 1040 line 19)
  business = 1,              // 2 net nonfarm profit (line 12)
  combined = 2,              // 3 lines 1 + 2
  net_earnings = 3,          // 4 92.35 % of line 3 (line 3 when not more than 0)
  social_security_base = 4,  // 7 the social security wage base
  social_security_wages = 5, // 8 the person's wages
  social_security_room = 6,  // 9 line 7 - line 8, 0 if less
  social_security_tax = 7,   // 10 12.4 % of the smaller of lines 4 and 9
  medicare_base = 8,         // 11 the Medicare wage base
  medicare_wages = 9,        // 12 the person's wages
  medicare_room = 10,        // 13 line 11 - line 12, 0 if less
  medicare_tax = 11,         // 14 2.9 % of the smaller of lines 4 and 13
  tax = 12,                  // 15 lines 10 + 14: self-employment tax
};
}  // namespace se_line

// The Form 1040 lines a worksheet figures, as entries of
// `worksheet_amounts` (what the worksheet gives) and `entered_marks` ("X"
// when the line's own entry was made and stands instead).
namespace worksheet_target {
enum : int {
  taxable_social_security = 0,  // line 21b
  your_ira = 1,                 // line 24a
  spouse_ira = 2,               // line 24b
  self_employment_tax_half = 3, // line 25
  self_employment_tax = 4,      // line 47
  minimum_tax = 5,              // line 48, Form 6251
  earned_income_credit = 6,     // line 56, Schedule EIC
  count = 7,
};
}  // namespace worksheet_target

// Entries of `worksheet_marks`: the boxes of the income pages the
// worksheets read.
namespace worksheet_mark {
enum : int { lived_with_spouse = 0, you_covered = 1, spouse_covered = 2, count = 3 };
}  // namespace worksheet_mark

// Entries of `tax_method_marks`: the boxes of line 38.
namespace tax_method {
enum : int { tax_table = 0, rate_schedules = 1, schedule_d = 2, entered = 3 };
}  // namespace tax_method

// Entries of `line33_marks`.
namespace line33 {
enum : int { you_65 = 0, you_blind = 1, spouse_65 = 2, spouse_blind = 3, dependent = 4, separate_itemizing = 5 };
}  // namespace line33

// Entries of `exemption_counts`.
namespace exemption {
enum : int { boxes = 0, children_at_home = 1, children_elsewhere = 2, other_dependents = 3, total = 4 };
}  // namespace exemption

struct ComputationResults {
  // Stage 0: personal information.
  int16_t filing_status = 0;
  SsnText taxpayer_ssn{'9', '9'};  // "99" until stage 0 first runs
  SsnText spouse_ssn{'9', '9'};
  std::array<Mark, 6> line33_marks{};
  int16_t age_blind_box_count = 0;
  std::array<int16_t, 5> exemption_counts{};

  // Stage 1: income (entries 7, 8, 20, 29 and computed_agi again by stage 2).
  std::array<double, kIncomeLines> income_lines{};
  std::array<double, kScheduleBLines> schedule_b_lines{};
  double computed_agi = 0.0;
  double earned_income = 0.0;
  Mark withholding_1099_mark{};

  // Stage 2: Schedule D (entries 36 to 60 by the steps of stage 4).
  std::array<double, kScheduleDLines> schedule_d_lines{};

  // Stage 3: Schedule A.
  std::array<double, kScheduleALines> schedule_a_lines{};
  double itemized_deductions = 0.0;

  // Stage 4: tax, credits and payments (tax_withheld summed by stages 1, 2, 4).
  std::array<double, kTaxLines> tax_lines{};
  std::array<Mark, 4> tax_method_marks{};
  std::array<Mark, 2> additional_tax_marks{};

  // The worksheets of stage 1 (again by stage 2, whose capital gain counts
  // in them): taxable social security benefits, the IRA deduction limit
  // and Schedule SE per person; line 47 by stage 4.
  std::array<double, kSocialSecurityLines> social_security_lines{};
  std::array<double, kPersons * kIraLines> ira_lines{};
  std::array<double, kPersons * kSelfEmploymentLines> schedule_se_lines{};
  std::array<double, worksheet_target::count> worksheet_amounts{};
  std::array<Mark, worksheet_target::count> entered_marks{};
  std::array<Mark, worksheet_mark::count> worksheet_marks{};

  // Stage 3: gifts above the limit of Schedule A line 16, carried to 1993.
  double gift_carryover = 0.0;

  // Stage 0: the qualifying children of Schedule EIC among the line 6c
  // children; the line 6c rows (1 to 8) of the two youngest, 0 none.
  int16_t eic_child_count = 0;
  std::array<int16_t, kEicChildrenListed> eic_children{};
  Mark eic_young_child_mark{};  // one of them was born in 1992
  // Stage 4: the Schedule EIC and Form 6251 worksheets, figured whether or
  // not an amount entered for line 56 or 48 stands in their place.
  std::array<double, kEicLines> eic_lines{};
  int16_t eic_outcome = 0;
  std::array<double, kAmtLines> amt_lines{};
};

inline bool is_marked(const Mark& mark) { return mark[0] == 'X'; }
inline void set_mark(Mark& mark, bool on) { mark = on ? Mark{'X', '\0'} : Mark{}; }

}  // namespace fiscora::tax
