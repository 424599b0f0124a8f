/*
 * Works out self-employment tax per person, and resolves a circle: taxable benefits depend on the
 * IRA deductions, whose limits depend on an income that includes taxable benefits. The circle is
 * cut by figuring the benefits once without the deductions, taking the IRA limits from that,
 * putting the deductions on the income lines and figuring the benefits again. Data passes through
 * the shared results, where a line marked as entered keeps its value while the worksheet's own
 * answer is stored beside it. The self-employment tax adjustment is read from the income lines, so
 * it must be there before the other worksheets run.
 */
#include "tax/income_worksheets.h"

#include <algorithm>
#include <cmath>

#include "tax/cents.h"
#include "tax/rule_tables.h"

namespace fiscora::tax {
namespace {

constexpr int kJoint = 2;
constexpr int kSeparate = 3;

// Total income without line 21b: the income lines that count in the total.
double income_without_benefits(const ComputationResults& results) {
  const auto& lines = results.income_lines;
  double total = 0.0;
  for (int i = 0; i < income_line::total_income; ++i) {
    if (i == income_line::tax_exempt_interest || i == income_line::ira_distributions_total ||
        i == income_line::pensions_total || i == income_line::social_security_benefits ||
        i == income_line::taxable_social_security) {
      continue;  // 8b, 16a, 17a, 21a and 21b itself
    }
    total += lines[static_cast<size_t>(i)];
  }
  return total;
}

bool lived_together(const ComputationResults& results) {
  return is_marked(results.worksheet_marks[worksheet_mark::lived_with_spouse]);
}

// The social security benefits worksheet with `adjustments` as its line 6;
// writes its lines when `lines` is given. Returns the taxable benefits.
double taxable_benefits(const ComputationResults& results, double adjustments, double* lines) {
  namespace ss = social_security_line;
  // Working in a local array lets a trial run with null `lines` leave the results untouched. Its
  // zeros also clear amounts left from an earlier run when it is copied out.
  double w[kSocialSecurityLines] = {};
  w[ss::benefits] = results.social_security_lines[ss::benefits];
  if (!(w[ss::benefits] > 0)) {
    // No benefits: nothing is taxable and the worksheet stays blank.
    if (lines != nullptr) std::copy(std::begin(w), std::end(w), lines);
    return 0.0;
  }
  w[ss::half_benefits] = cents_of(kBenefitsShare, w[ss::benefits]);
  w[ss::other_income] = income_without_benefits(results);
  w[ss::tax_exempt_interest] = results.income_lines[income_line::tax_exempt_interest];
  w[ss::income] = w[ss::half_benefits] + w[ss::other_income] + w[ss::tax_exempt_interest];
  w[ss::adjustments] = adjustments;
  w[ss::income_less_adjustments] = std::max(w[ss::income] - w[ss::adjustments], 0.0);
  const int status = status_row(results.filing_status);
  w[ss::base] = status == kSeparate && lived_together(results) ? kSocialSecurityBaseLivingTogether
                                                                : kSocialSecurityBase[status];
  // With a share of one half and a base of 25,000, benefits of 8,000 and other income of 24,000
  // give 28,000, an excess of 3,000 and 1,500 taxable, which is below the cap of 4,000 (half the
  // benefits).
  w[ss::excess] = std::max(w[ss::income_less_adjustments] - w[ss::base], 0.0);
  w[ss::half_excess] = cents_of(kBenefitsShare, w[ss::excess]);
  w[ss::taxable] = std::min(w[ss::half_benefits], w[ss::half_excess]);
  if (lines != nullptr) std::copy(std::begin(w), std::end(w), lines);
  return w[ss::taxable];
}

// `base` as the limit left inside the phase-out range: its share of the
// range left, rounded up to the step, at least the least limit; 0 at or
// beyond the range's end.
double phased_limit(double base, double room, double range) {
  if (room >= range) return base;
  if (!(room > 0)) return 0.0;
  // The share is turned into whole cents before the ceiling, so that a tiny floating-point excess
  // cannot push it up a step. With a base of 2,000, room of 3,333 in a range of 10,000 and a step
  // of 10, the share of 666.60 becomes 670.
  const double share = round_cents(base * room / range);
  const double steps_cents = kIraLimitStep * 100.0;
  const double rounded = std::ceil(std::round(share * 100.0) / steps_cents) * kIraLimitStep;
  return std::max(rounded, kIraLeastLimit);
}

// The IRA deductions of both persons for the modified AGI `magi`.
void figure_ira(ComputationResults& results, double magi) {
  auto& ira = results.ira_lines;
  const int status = status_row(results.filing_status);
  const bool joint = status == kJoint;
  // A separate return of spouses who lived apart all year counts as single.
  const int range_row = status == kSeparate && !lived_together(results) ? kSingleRow : status;
  const IraPhaseOut& range = kIraPhaseOut[range_row];
  const bool you_covered = is_marked(results.worksheet_marks[worksheet_mark::you_covered]);
  const bool spouse_covered = joint && is_marked(results.worksheet_marks[worksheet_mark::spouse_covered]);
  // On a joint return one covered spouse is enough to phase out the limits of both; on other
  // returns the spouse's mark is ignored.
  const bool covered = you_covered || spouse_covered;
  const double width = range.upper - range.lower;

  const auto person_line = [&](int person, int line) -> double& {
    return ira[static_cast<size_t>(person * kIraLines + line)];
  };
  const int persons = joint ? kPersons : 1;
  for (int p = 0; p < persons; ++p) {
    person_line(p, ira_line::modified_agi) = magi;
    person_line(p, ira_line::phase_out_end) = covered ? range.upper : 0.0;
    // Zero room here has two meanings: income at or past the end of the range, or no coverage at
    // all. In the second case `limit_of` returns the full base, so this line alone does not tell
    // whether a deduction is allowed.
    person_line(p, ira_line::room) = covered ? std::max(range.upper - magi, 0.0) : 0.0;
  }
  const auto limit_of = [&](double base) {
    return covered ? phased_limit(base, range.upper - magi, width) : base;
  };
  const double personal_limit = limit_of(kIraLimit);

  // A spouse without compensation on a joint return shares the spousal
  // limit with the worker, at most the personal limit each.
  const double comp0 = person_line(0, ira_line::compensation);
  const double comp1 = joint ? person_line(1, ira_line::compensation) : 0.0;
  // True when exactly one spouse has compensation. If neither has, the ordinary rule applies and
  // both limits come out as 0.
  const bool spousal = joint && ((comp0 > 0) != (comp1 > 0));
  const int worker = comp0 > 0 ? 0 : 1;
  for (int p = 0; p < persons; ++p) {
    const double comp = person_line(p, ira_line::compensation);
    if (spousal && p != worker) continue;
    person_line(p, ira_line::limit) = std::max(std::min(personal_limit, comp), 0.0);
    person_line(p, ira_line::deduction) =
        std::max(std::min(person_line(p, ira_line::contributions), person_line(p, ira_line::limit)), 0.0);
  }
  if (spousal) {
    const int other = 1 - worker;
    // The worker's deduction must be settled first, because the other spouse gets what it leaves.
    // With limits of 2,250 and 2,000 and no phase-out, a worker deducting 2,000 leaves 250, while
    // one deducting 100 leaves 2,150, cut to 2,000.
    const double left = std::max(limit_of(kSpousalIraLimit) - person_line(worker, ira_line::deduction), 0.0);
    person_line(other, ira_line::limit) = std::min(left, personal_limit);
    person_line(other, ira_line::deduction) =
        std::max(std::min(person_line(other, ira_line::contributions), person_line(other, ira_line::limit)), 0.0);
  }
}

constexpr int kIraTargets[kPersons] = {worksheet_target::your_ira, worksheet_target::spouse_ira};
constexpr int kIraLinesOf[kPersons] = {income_line::your_ira_deduction, income_line::spouse_ira_deduction};

// Adds a run of consecutive entries. The final benefits pass adds both IRA lines to this sum, so
// they must stay outside the run or they would count twice.
double adjustments_without_ira(const ComputationResults& results) {
  double total = 0.0;
  for (int i = income_line::self_employment_tax_half; i < income_line::total_adjustments; ++i) {
    total += results.income_lines[static_cast<size_t>(i)];
  }
  return total;
}

}  // namespace

double figure_schedule_se(ComputationResults& results, int person, double farm, double business, double wages) {
  double* se = results.schedule_se_lines.data() + person * kSelfEmploymentLines;
  // Clearing first matters because the return for low net earnings leaves the later lines
  // unwritten.
  std::fill(se, se + kSelfEmploymentLines, 0.0);
  se[se_line::farm] = farm;
  se[se_line::business] = business;
  se[se_line::combined] = farm + business;
  // A loss is carried over whole, without the share taken, and then fails the least-earnings test
  // below.
  se[se_line::net_earnings] =
      se[se_line::combined] > 0 ? cents_of(kNetEarningsShare, se[se_line::combined]) : se[se_line::combined];
  if (!(se[se_line::net_earnings] >= kLeastNetEarnings)) return 0.0;
  se[se_line::social_security_base] = kSocialSecurityWageBase;
  se[se_line::social_security_wages] = wages;
  // Wages use up the base first. With a base of 55,500 and wages of 50,000, at most 5,500 of net
  // earnings bears this tax; wages at or above the base leave none. Medicare repeats the steps
  // with its own base.
  se[se_line::social_security_room] = std::max(kSocialSecurityWageBase - wages, 0.0);
  se[se_line::social_security_tax] =
      cents_of(kSocialSecurityTaxRate, std::min(se[se_line::net_earnings], se[se_line::social_security_room]));
  se[se_line::medicare_base] = kMedicareWageBase;
  se[se_line::medicare_wages] = wages;
  se[se_line::medicare_room] = std::max(kMedicareWageBase - wages, 0.0);
  se[se_line::medicare_tax] =
      cents_of(kMedicareTaxRate, std::min(se[se_line::net_earnings], se[se_line::medicare_room]));
  se[se_line::tax] = se[se_line::social_security_tax] + se[se_line::medicare_tax];
  return se[se_line::tax];
}

void figure_income_worksheets(ComputationResults& results) {
  auto& lines = results.income_lines;
  auto& amounts = results.worksheet_amounts;
  const auto entered = [&](int target) { return is_marked(results.entered_marks[static_cast<size_t>(target)]); };
  const int persons = results.filing_status == kJoint ? kPersons : 1;

  // The IRA limits, from a modified AGI without any IRA deduction.
  bool any_contribution = false;
  // Tests the first entry of each person's block, which therefore has to be the contributions.
  // Without any, `figure_ira` is skipped and the deductions keep the values they came in with.
  for (int p = 0; p < persons; ++p) any_contribution |= results.ira_lines[static_cast<size_t>(p * kIraLines)] > 0;
  if (any_contribution) {
    const double other_adjustments = adjustments_without_ira(results);
    const double benefits = entered(worksheet_target::taxable_social_security)
                                ? lines[income_line::taxable_social_security]
                                : taxable_benefits(results, other_adjustments, nullptr);
    const double magi = income_without_benefits(results) + benefits - other_adjustments;
    figure_ira(results, magi);
  }
  for (int p = 0; p < persons; ++p) {
    double& line = lines[static_cast<size_t>(kIraLinesOf[p])];
    const double worksheet = results.ira_lines[static_cast<size_t>(p * kIraLines + ira_line::deduction)];
    amounts[static_cast<size_t>(kIraTargets[p])] = worksheet;
    // `used` is stored after this choice, so it shows the amount on the return, which can differ
    // from the worksheet's deduction. The lines must be final before the adjustments below are
    // added up.
    if (!entered(kIraTargets[p])) line = worksheet;
    results.ira_lines[static_cast<size_t>(p * kIraLines + ira_line::used)] = line;
  }

  // Taxable benefits with every adjustment, the IRA deductions included.
  const double adjustments = adjustments_without_ira(results) + lines[income_line::your_ira_deduction] +
                             lines[income_line::spouse_ira_deduction];
  const double taxable = taxable_benefits(results, adjustments, results.social_security_lines.data());
  amounts[worksheet_target::taxable_social_security] = taxable;
  if (!entered(worksheet_target::taxable_social_security)) lines[income_line::taxable_social_security] = taxable;
}

}  // namespace fiscora::tax
