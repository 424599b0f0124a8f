// Stage 1: income and adjusted gross income.
#include <algorithm>
#include <bit>

#include "tax/cents.h"
#include "tax/income_worksheets.h"
#include "tax/rule_tables.h"
#include "tax/stages.h"
#include "tax/store_access.h"

namespace fiscora::tax {
namespace {

constexpr int kWagesPage = 0;
constexpr int kInterestPage = 1;
constexpr int kDividendsPage = 2;
constexpr int kOtherPage = 3;
constexpr int kAdjustmentsPage = 4;
constexpr int kCopies = 4;

// Wage statements: (withholding, wages) per statement.
constexpr int kWageStatements[][2] = {{2, 3}, {7, 8}};
// Interest rows: the payer name field; interest, penalty and withholding follow it.
constexpr int kInterestPayerFields[] = {1, 5};
// Dividend rows: the gross dividends field; distributions, nontaxable
// distributions and withholding follow it.
constexpr int kDividendFields[] = {2, 7};
// Other page fields 1 to 14, in order, to these income lines.
constexpr int kOtherIncomeLines[] = {4, 5, 6, 9, 14, 15, 16, 19, 10, 12, 17, 11, 13, 18};
// Adjustments page fields 2 to 5 to these income lines (field 1 by person).
constexpr int kAdjustmentLines[] = {23, 24, 25, 27};
// The boxes and amounts the worksheets read: the retirement plan box of the
// Wages page, the box of the Other page for spouses who lived together at
// any time in the year (separate returns), the IRA contributions of the
// Adjustments page; and the Other page fields of the person's business,
// farm and alimony, and of lines 21a and 21b, the Adjustments page fields
// of lines 24 and 25.
constexpr int kRetirementPlanField = 11;
constexpr int kLivedWithSpouseField = 15;
constexpr int kIraContributionsField = 6;
constexpr int kAlimonyField = 2;
constexpr int kBusinessField = 3;
constexpr int kFarmField = 6;
constexpr int kTaxableBenefitsField = 14;
constexpr int kIraDeductionField = 1;
constexpr int kSelfEmploymentHalfField = 2;

// Total income leaves out tax-exempt interest and the three gross amounts
// of which only the taxable part counts.
constexpr bool kNotInTotalIncome[20] = {false, false, true,  false, false, false, false, false, false, false,
                                        true,  false, true,  false, false, false, false, true,  false, false};

// The fields a page's rows read, as a range: the wage statements, the
// interest rows (payer and the three amounts after it), the dividend rows
// (gross and the three after it), the other page's 14 fields, field 1 and
// the four adjustments.
struct FieldRange {
  int first;
  int last;
};
constexpr FieldRange kPageFields[] = {
    {kWageStatements[0][0], kRetirementPlanField},
    {kInterestPayerFields[0], kInterestPayerFields[1] + 3},
    {kDividendFields[0], kDividendFields[1] + 3},
    {1, kLivedWithSpouseField},
    {1, kIraContributionsField},
};
constexpr int kMostFields = 16;  // fields 0 to 15
static_assert(kWageStatements[0][1] < kWageStatements[1][0] && kWageStatements[1][0] < kWageStatements[1][1]);

}  // namespace

void total_income_and_agi(ComputationResults& results) {
  auto& lines = results.income_lines;
  figure_income_worksheets(results);
  double adjustments = 0.0;
  for (int i = income_line::your_ira_deduction; i < income_line::total_adjustments; ++i) adjustments += lines[i];
  lines[income_line::total_adjustments] = adjustments;
  double total = 0.0;
  for (int i = 0; i < income_line::total_income; ++i) {
    if (!kNotInTotalIncome[i]) total += lines[i];
  }
  lines[income_line::total_income] = total;
  lines[income_line::adjusted_gross_income] = total - lines[income_line::total_adjustments];
  results.computed_agi = lines[income_line::adjusted_gross_income];
}

void compute_income(const store::FieldStore& store, ComputationResults& results, const EnteredCopies& entered) {
  const SectionReader<kIncomeSection> in{store};
  auto& lines = results.income_lines;
  auto& sched_b = results.schedule_b_lines;
  double& withheld = results.tax_lines[tax_line::tax_withheld];
  lines = {};
  sched_b = {};
  withheld = 0.0;
  results.withholding_1099_mark = {};
  results.social_security_lines = {};
  results.ira_lines = {};
  results.schedule_se_lines = {};
  results.worksheet_amounts = {};
  results.entered_marks = {};
  results.worksheet_marks = {};

  // Per person, for the worksheets.
  struct PersonIncome {
    double wages = 0.0;
    double alimony = 0.0;
    double business = 0.0;
    double farm = 0.0;
    double contributions = 0.0;
  };
  PersonIncome person_income[kPersons];
  const auto enter = [&](int target) { set_mark(results.entered_marks[static_cast<size_t>(target)], true); };
  constexpr int kIraTargets[kPersons] = {worksheet_target::your_ira, worksheet_target::spouse_ira};
  constexpr int kCoveredMarks[kPersons] = {worksheet_mark::you_covered, worksheet_mark::spouse_covered};

  const int persons = results.filing_status == 2 ? 2 : 1;
  using Column = SectionReader<kIncomeSection>::Column;
  for (int page = kWagesPage; page <= kAdjustmentsPage; ++page) {
    for (int person = 0; person < persons; ++person) {
      // A copy with nothing entered adds nothing: every sum here began at
      // +0, so adding +0 leaves it as it is, and no mark is set.
      const unsigned copies = entered.copies(kIncomeSection, page, person) & ((1u << kCopies) - 1);
      if (copies == 0) continue;
      Column col[kMostFields];
      for (int field = kPageFields[page].first; field <= kPageFields[page].last; ++field) {
        col[field] = in.column(page, person, field);
      }
      for (unsigned left = copies; left != 0; left &= left - 1) {
        const int copy = std::countr_zero(left);
        bool any = false;
        for (int field = kPageFields[page].first; field <= kPageFields[page].last && !any; ++field) {
          any = !col[field].empty(copy);
        }
        if (!any) continue;
        switch (page) {
          case kWagesPage:
            for (const auto& statement : kWageStatements) {
              withheld += col[statement[0]].amount(copy);
              const double wages = col[statement[1]].amount(copy);
              lines[income_line::wages_total] += wages;
              person_income[person].wages += wages;
            }
            if (col[kRetirementPlanField].text(copy) == "X") {
              set_mark(results.worksheet_marks[kCoveredMarks[person]], true);
            }
            break;
          case kInterestPage:
            for (const int payer_field : kInterestPayerFields) {
              const Column& payer = col[payer_field];
              const double interest = col[payer_field + 1].amount(copy);
              if (payer.starts_with(copy, "**")) {
                sched_b[1] += interest;  // excludable savings bond interest
                continue;
              }
              lines[payer.starts_with(copy, "*") ? income_line::tax_exempt_interest : income_line::taxable_interest] += interest;
              lines[income_line::early_withdrawal_penalty] += col[payer_field + 2].amount(copy);
              const double interest_withheld = col[payer_field + 3].amount(copy);
              withheld += interest_withheld;
              if (interest_withheld != 0.0) set_mark(results.withholding_1099_mark, true);
            }
            break;
          case kDividendsPage:
            for (const int field : kDividendFields) {
              sched_b[3] += col[field].amount(copy);
              sched_b[4] += col[field + 1].amount(copy);
              sched_b[5] += col[field + 2].amount(copy);
              const double dividend_withheld = col[field + 3].amount(copy);
              withheld += dividend_withheld;
              if (dividend_withheld != 0.0) set_mark(results.withholding_1099_mark, true);
            }
            break;
          case kOtherPage:
            for (int i = 0; i < 14; ++i) lines[kOtherIncomeLines[i]] += col[1 + i].amount(copy);
            person_income[person].alimony += col[kAlimonyField].amount(copy);
            person_income[person].business += col[kBusinessField].amount(copy);
            person_income[person].farm += col[kFarmField].amount(copy);
            if (!col[kTaxableBenefitsField].empty(copy)) enter(worksheet_target::taxable_social_security);
            if (person == 0 && col[kLivedWithSpouseField].text(copy) == "X") {
              set_mark(results.worksheet_marks[worksheet_mark::lived_with_spouse], true);
            }
            break;
          default:
            lines[person == 0 ? income_line::your_ira_deduction : income_line::spouse_ira_deduction] +=
                col[kIraDeductionField].amount(copy);
            for (int i = 0; i < 4; ++i) lines[kAdjustmentLines[i]] += col[2 + i].amount(copy);
            if (!col[kIraDeductionField].empty(copy)) enter(kIraTargets[person]);
            if (!col[kSelfEmploymentHalfField].empty(copy)) enter(worksheet_target::self_employment_tax_half);
            person_income[person].contributions += col[kIraContributionsField].amount(copy);
            break;
        }
      }
    }
  }

  // Schedule B: all interest so far counted as taxable, less the excludable
  // interest; dividends less capital gain and nontaxable distributions. The
  // savings bond interest itself is entered as an ordinary row, so line 2
  // holds it; the exclusion of line 3 is at most line 2 (at least 0), so it
  // never makes line 4 and Form 1040 line 8a negative.
  sched_b[0] = lines[income_line::taxable_interest];
  if (sched_b[1] > sched_b[0]) sched_b[1] = sched_b[0] > 0 ? sched_b[0] : 0.0;
  sched_b[2] = sched_b[0] - sched_b[1];
  lines[income_line::taxable_interest] = sched_b[2];
  sched_b[6] = sched_b[4] + sched_b[5];
  sched_b[7] = sched_b[3] - sched_b[6];
  lines[income_line::dividend_income] = sched_b[7];

  // Schedule SE for each person; half of the tax (as line 47 shows it) on
  // line 25 unless an amount was entered there.
  double se_tax = 0.0;
  double se_half[kPersons] = {};
  for (int p = 0; p < persons; ++p) {
    const PersonIncome& in_p = person_income[p];
    const double tax = figure_schedule_se(results, p, in_p.farm, in_p.business, in_p.wages);
    se_tax += tax;
    se_half[p] = cents_of(kSelfEmploymentDeductionShare, tax);
  }
  auto& amounts = results.worksheet_amounts;
  amounts[worksheet_target::self_employment_tax] = se_tax;
  amounts[worksheet_target::self_employment_tax_half] = cents_of(kSelfEmploymentDeductionShare, se_tax);
  if (!is_marked(results.entered_marks[worksheet_target::self_employment_tax_half])) {
    lines[income_line::self_employment_tax_half] = amounts[worksheet_target::self_employment_tax_half];
  }

  // The IRA worksheet's own entries: contributions and compensation.
  results.social_security_lines[social_security_line::benefits] = lines[income_line::social_security_benefits];
  for (int p = 0; p < persons; ++p) {
    const PersonIncome& in_p = person_income[p];
    double* ira = results.ira_lines.data() + p * kIraLines;
    ira[ira_line::contributions] = in_p.contributions;
    const double self_employed = std::max(in_p.business + in_p.farm - se_half[p], 0.0);
    ira[ira_line::compensation] = std::max(in_p.wages + in_p.alimony, 0.0) + self_employed;
  }
  total_income_and_agi(results);

  results.earned_income = lines[income_line::wages_total] + lines[6] + lines[15] -
                          lines[income_line::self_employment_tax_half];
}

}  // namespace fiscora::tax
