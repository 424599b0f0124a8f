// Stage 2: capital gains and losses (Schedule D).
#include <algorithm>
#include <bit>
#include <cmath>

#include "tax/rule_tables.h"
#include "tax/stages.h"
#include "tax/store_access.h"

namespace fiscora::tax {
namespace {

constexpr int kCopies = 14;
constexpr int kShortOtherPage = 4;
constexpr int kLongOtherPage = 5;
constexpr int kDescriptionField = 0;
constexpr int kSalesField = 3;
constexpr int kWithheldField = 4;
constexpr int kCostField = 6;
// From the eighth described row on, rows of a first list have their own lines.
constexpr int kRowsOnTheForm = 7;

// Where the rows of a transaction page go in `schedule_d_lines`.
struct TransactionPage {
  int loss_total;  // column totals of the term
  int gain_total;
  bool first_list;
  int sales;  // first list: total sales price; second list: sales, cost, loss, gain follow
  int extra_rows;  // first list only: sales, loss, gain of rows after the seventh described one
};
constexpr TransactionPage kTransactionPages[] = {
    {13, 14, true, 3, 0},
    {13, 14, false, 4, 0},
    {31, 32, true, 19, 16},
    {31, 32, false, 20, 0},
};

void add_signed(double amount, double& loss, double& gain) {
  if (amount < 0) {
    loss += -amount;
  } else {
    gain += amount;
  }
}

}  // namespace

void compute_capital_gains(const store::FieldStore& store, ComputationResults& results,
                           const EnteredCopies& entered) {
  const SectionReader<kCapitalGainsSection> in{store};
  auto& d = results.schedule_d_lines;
  d = {};
  int described_rows[4] = {};

  using Column = SectionReader<kCapitalGainsSection>::Column;
  // A row with nothing entered adds nothing: every sum here began at +0,
  // so adding +0 leaves it as it is.
  constexpr unsigned kCopyBits = (1u << kCopies) - 1;
  for (int page = 0; page < 4; ++page) {
    const unsigned copies = entered.copies(kCapitalGainsSection, page, 0) & kCopyBits;
    if (copies == 0) continue;
    const TransactionPage& where = kTransactionPages[page];
    const Column descriptions = in.column(page, 0, kDescriptionField);
    const Column withheld_amounts = in.column(page, 0, kWithheldField);
    const Column sales_prices = in.column(page, 0, kSalesField);
    const Column costs = in.column(page, 0, kCostField);
    for (unsigned left = copies; left != 0; left &= left - 1) {
      const int copy = std::countr_zero(left);
      if (descriptions.empty(copy) && withheld_amounts.empty(copy) && sales_prices.empty(copy) && costs.empty(copy)) {
        continue;
      }
      if (!descriptions.empty(copy)) ++described_rows[page];
      const double withheld = withheld_amounts.amount(copy);
      results.tax_lines[tax_line::tax_withheld] += withheld;
      if (withheld != 0.0) set_mark(results.withholding_1099_mark, true);

      const double sales = sales_prices.amount(copy);
      const double cost = costs.amount(copy);
      double gain = sales - cost;
      if (gain < 0 && descriptions.starts_with(copy, "*")) gain = 0.0;  // no loss allowed
      add_signed(gain, d[where.loss_total], d[where.gain_total]);

      if (where.first_list) {
        d[where.sales] += sales;
        if (described_rows[page] > kRowsOnTheForm) {
          d[where.extra_rows] += sales;
          add_signed(gain, d[where.extra_rows + 1], d[where.extra_rows + 2]);
        }
      } else {
        d[where.sales] += sales;
        d[where.sales + 1] += cost;
        add_signed(gain, d[where.sales + 2], d[where.sales + 3]);
      }
    }
  }
  if (const unsigned copies = entered.copies(kCapitalGainsSection, kShortOtherPage, 0) & kCopyBits) {
    Column short_other[5];
    for (int field = 0; field < 5; ++field) short_other[field] = in.column(kShortOtherPage, 0, field);
    for (unsigned left = copies; left != 0; left &= left - 1) {
      const int copy = std::countr_zero(left);
      for (int field = 0; field < 5; ++field) d[8 + field] += short_other[field].amount(copy);
    }
  }
  if (const unsigned copies = entered.copies(kCapitalGainsSection, kLongOtherPage, 0) & kCopyBits) {
    Column long_other[6];
    for (int field = 0; field < 6; ++field) long_other[field] = in.column(kLongOtherPage, 0, field);
    for (unsigned left = copies; left != 0; left &= left - 1) {
      const int copy = std::countr_zero(left);
      for (int field = 0; field < 4; ++field) d[24 + field] += long_other[field].amount(copy);
      d[29] += long_other[4].amount(copy);
      d[30] += long_other[5].amount(copy);
    }
  }

  // Short-term netting.
  add_signed(d[10], d[13], d[14]);
  add_signed(d[11], d[13], d[14]);
  d[13] += d[12];
  d[14] += d[8] + d[9];
  d[15] = d[14] - d[13];

  // Long-term netting, with the capital gain distributions of Schedule B.
  d[28] = results.schedule_b_lines[4];
  add_signed(d[26], d[31], d[32]);
  add_signed(d[27], d[31], d[32]);
  d[31] += d[30];
  d[32] += d[24] + d[25] + d[28] + d[29];
  d[33] = d[32] - d[31];

  d[34] = d[15] + d[33];

  // Line 13, a net loss no larger than the yearly limit; line 14 when the
  // only capital gain is the distributions.
  auto& lines = results.income_lines;
  if (d[34] >= 0) {
    lines[income_line::capital_gain] = d[34];
  } else {
    d[35] = std::min(-d[34], kCapitalLossLimit[status_row(results.filing_status)]);
    lines[income_line::capital_gain] = -d[35];
  }
  if (lines[income_line::capital_gain] - d[28] == 0.0) {
    lines[income_line::capital_gain_distributions] = lines[income_line::capital_gain];
    lines[income_line::capital_gain] = 0.0;
  } else {
    lines[income_line::capital_gain_distributions] = 0.0;
  }

  total_income_and_agi(results);
}

}  // namespace fiscora::tax
