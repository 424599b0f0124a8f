// Stage 4: tax, credits and payments.
#include "tax/earned_income_credit.h"
#include "tax/minimum_tax.h"
#include "tax/rule_tables.h"
#include "tax/schedule_d_steps.h"
#include "tax/stages.h"
#include "tax/store_access.h"
#include "tax/tax_rules.h"

namespace fiscora::tax {
namespace {

constexpr int kComputationPage = 0;
constexpr int kCreditsPage = 1;
constexpr int kOtherTaxesPage = 2;
constexpr int kMinimumTaxField = 1;  // Other page: line 48
constexpr int kPaymentsPage = 3;
constexpr int kSelfEmploymentTaxField = 0;
// The premiums field constant belongs to kPremiumsPage but is read below through kPaymentsPage, so
// the two must stay the same page.
static_assert(kPaymentsPage == kPremiumsPage);

}  // namespace

void compute_tax(const store::FieldStore& store, ComputationResults& results, const EnteredCopies& entered) {
  const SectionReader<kAdjustmentsSection> in{store};
  auto& t = results.tax_lines;
  // Clearing `t` would lose the withholding an earlier stage left in this line, so it is carried
  // across. The payments page amount is added on top further down, so the earlier stage has to set
  // the line afresh before each run.
  const double withheld = t[tax_line::tax_withheld];
  t = {};
  t[tax_line::tax_withheld] = withheld;
  results.tax_method_marks = {};
  results.additional_tax_marks = {};

  t[tax_line::agi] = results.computed_agi;
  t[tax_line::deduction] = standard_deduction(results, results.age_blind_box_count, results.earned_income);
  // On a tie the standard deduction stays and `itemizing` is false, which figure_minimum_tax is
  // also told.
  const bool itemizing = results.itemized_deductions > t[tax_line::deduction];
  if (itemizing) t[tax_line::deduction] = results.itemized_deductions;
  t[tax_line::agi_less_deduction] = t[tax_line::agi] - t[tax_line::deduction];
  t[tax_line::exemptions] = exemption_amount(results, results.computed_agi);
  const double taxable = t[tax_line::agi_less_deduction] - t[tax_line::exemptions];
  // Only taxable income is held at 0; the line before it may stay negative. AGI 5000 less
  // deduction 6000 leaves -1000 there, and 0 here.
  t[tax_line::taxable_income] = taxable > 0 ? taxable : 0.0;

  // Tax: computed, or as the user entered it; plus the amount added to it.
  t[tax_line::tax_addition] = in.amount(kComputationPage, 0, 0, 1);
  const double entered_tax = in.amount(kComputationPage, 0, 0, 0);
  // A blank field and a typed 0 both read as 0.0, so either one leads to the computed tax.
  if (entered_tax == 0.0) {
    t[tax_line::tax] = regular_tax(results, t[tax_line::taxable_income]) + t[tax_line::tax_addition];
    // regular_tax switches method at the same bound, so the mark names the method it used.
    const bool from_table = t[tax_line::taxable_income] < kTaxTableBelow;
    set_mark(results.tax_method_marks[from_table ? tax_method::tax_table : tax_method::rate_schedules], true);
  } else {
    t[tax_line::tax] = entered_tax + t[tax_line::tax_addition];
    set_mark(results.tax_method_marks[tax_method::entered], true);
  }
  for (int i = 0; i < 2; ++i) {
    const double additional = in.amount(kComputationPage, 0, 0, 2 + i);
    t[tax_line::additional_taxes] += additional;
    set_mark(results.additional_tax_marks[i], additional > 0);
  }
  // Has to precede the sum below, which takes the tax line as this call leaves it.
  capital_gains_rate_tax(results);
  t[tax_line::tax_and_additional] = t[tax_line::tax] + t[tax_line::additional_taxes];

  // A page with nothing entered leaves its lines at the +0 they were
  // cleared to, as reading its empty fields would.
  const auto entered_page = [&](int page) { return (entered.copies(kAdjustmentsSection, page, 0) & 1u) != 0; };
  double credits = 0.0;
  for (int i = 0; i < 4 && entered_page(kCreditsPage); ++i) {
    // Fields 0 to 3 go to slots 9 to 12 by position, so the tax_line order must follow the page's
    // field order.
    t[9 + i] = in.amount(kCreditsPage, 0, 0, i);
    credits += t[9 + i];
  }
  t[tax_line::credits_total] = credits;
  const double after_credits = t[tax_line::tax_and_additional] - credits;
  // Credits beyond the tax are not paid out: tax 500 with credits 800 gives 0 here, while the
  // credits total still shows 800.
  t[tax_line::tax_after_credits] = after_credits > 0 ? after_credits : 0.0;

  // Lines 47, 48 and 56: what Schedule SE, Form 6251 and Schedule EIC
  // give, unless an amount was entered for the line, which stands.
  figure_minimum_tax(results, itemizing);
  figure_earned_income_credit(results, in.amount(kPaymentsPage, 0, 0, kPremiumsField));
  // Tests the field's text rather than its amount, so a typed 0 stands against the figured value.
  // The figured value is kept in worksheet_amounts either way.
  const auto figured_unless_entered = [&](int page, int field, int target, int line, double figured) {
    Mark& entered_mark = results.entered_marks[static_cast<size_t>(target)];
    set_mark(entered_mark, !in.text(page, 0, 0, field).empty());
    results.worksheet_amounts[static_cast<size_t>(target)] = figured;
    if (!is_marked(entered_mark)) t[static_cast<size_t>(line)] = figured;
  };

  // The entered amounts must be copied first: in the other order, a blank field's 0 would wipe out
  // a figured tax.
  for (int i = 0; i < 6 && entered_page(kOtherTaxesPage); ++i) t[15 + i] = in.amount(kOtherTaxesPage, 0, 0, i);
  // The figured amount is already in worksheet_amounts when this stage starts, so storing it there
  // again changes nothing.
  figured_unless_entered(kOtherTaxesPage, kSelfEmploymentTaxField, worksheet_target::self_employment_tax,
                         tax_line::self_employment_tax,
                         results.worksheet_amounts[worksheet_target::self_employment_tax]);
  figured_unless_entered(kOtherTaxesPage, kMinimumTaxField, worksheet_target::minimum_tax, tax_line::minimum_tax,
                         results.amt_lines[amt_line::minimum_tax]);
  double other_taxes = 0.0;
  // Summed only now, because figured amounts may have replaced blank slots since the copy.
  for (int i = 0; i < 6; ++i) other_taxes += t[15 + i];
  t[tax_line::total_tax] = other_taxes + t[tax_line::tax_after_credits];

  const double further_withheld = in.amount(kPaymentsPage, 0, 0, 0);
  t[tax_line::tax_withheld] += further_withheld;
  // The mark is only ever set here, so one made earlier survives a zero amount.
  if (further_withheld != 0.0) set_mark(results.withholding_1099_mark, true);
  double payments = 0.0;
  for (int i = 0; i < 5 && entered_page(kPaymentsPage); ++i) t[23 + i] = in.amount(kPaymentsPage, 0, 0, 1 + i);
  // Field f of this page lands in slot 22 + f. The build fails if the credit's field and its line
  // drift apart, which would put entered and figured credit in different slots.
  static_assert(23 + kEarnedIncomeCreditField - 1 == tax_line::earned_income_credit);
  figured_unless_entered(kPaymentsPage, kEarnedIncomeCreditField, worksheet_target::earned_income_credit,
                         tax_line::earned_income_credit, results.eic_lines[eic_line::total]);
  for (int i = 0; i < 5; ++i) payments += t[23 + i];
  t[tax_line::total_payments] = payments + t[tax_line::tax_withheld];

  // At most one of the two lines becomes nonzero, the other keeping its cleared 0; equal totals
  // give an amount owed of 0.
  if (t[tax_line::total_payments] > t[tax_line::total_tax]) {
    t[tax_line::overpayment] = t[tax_line::total_payments] - t[tax_line::total_tax];
  } else {
    t[tax_line::amount_owed] = t[tax_line::total_tax] - t[tax_line::total_payments];
  }

  capital_loss_carryover(results);
}

}  // namespace fiscora::tax
