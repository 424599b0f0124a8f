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

// Named entries of `income_lines` (Form 1040 lines 7 to 31).
namespace income_line {
enum : int {
  wages_total = 0,
  taxable_interest = 1,
  tax_exempt_interest = 2,
  dividend_income = 3,
  capital_gain = 7,
  capital_gain_distributions = 8,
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
  credits_total = 13,
  tax_after_credits = 14,
  total_tax = 21,
  tax_withheld = 22,
  total_payments = 28,
  overpayment = 29,
  amount_owed = 30,
};
}  // namespace tax_line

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
};

inline bool is_marked(const Mark& mark) { return mark[0] == 'X'; }
inline void set_mark(Mark& mark, bool on) { mark = on ? Mark{'X', '\0'} : Mark{}; }

}  // namespace fiscora::tax
