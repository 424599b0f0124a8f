// Stage 3: itemized deductions (Schedule A).
#include <algorithm>
#include <bit>

#include "tax/cents.h"
#include "tax/rule_tables.h"
#include "tax/stages.h"
#include "tax/store_access.h"

namespace fiscora::tax {
namespace {

constexpr int kCopies = 4;
constexpr int kTotalField = 16;  // the total of a page's list, kept by data entry
constexpr int kOtherMiscellaneousPage = 11;
constexpr int kExemptListRows = 4;

// (page, field, Schedule A entry) of every amount read.
struct Source {
  int page;
  int field;
  int entry;
};
constexpr Source kSources[] = {
    {0, kTotalField, 0},  {1, kTotalField, 4},  {2, kTotalField, 5},  {3, kTotalField, 6},
    {4, kTotalField, 8},  {5, 1, 9},            {5, 2, 10},           {5, 3, 11},
    {6, kTotalField, 13}, {7, 13, 14},          {7, 12, 15},          {8, 0, 17},
    {8, 1, 18},           {9, kTotalField, 19}, {10, kTotalField, 20}, {11, kTotalField, 25},
};

}  // namespace

void compute_itemized(const store::FieldStore& store, ComputationResults& results, const EnteredCopies& entered) {
  const SectionReader<kDeductionsSection> in{store};
  auto& a = results.schedule_a_lines;
  const double agi = results.computed_agi;
  // The floors and limits are taken of an AGI of at least 0: a negative
  // AGI must not make deductions larger than what was spent.
  const double floor_base = std::max(agi, 0.0);
  a = {};
  a[1] = agi;
  a[2] = cents_of(kMedicalFloorRate, floor_base);
  a[22] = agi;
  a[23] = cents_of(kMiscellaneousFloorRate, floor_base);
  results.gift_carryover = 0.0;

  // Every entry has one source, so summing source by source adds each
  // entry's copies in the same order as going page by page. A copy with
  // nothing entered adds +0 to a sum that began at +0: it is passed over.
  constexpr unsigned kCopyBits = (1u << kCopies) - 1;
  for (const Source& source : kSources) {
    const unsigned copies = entered.copies(kDeductionsSection, source.page, 0) & kCopyBits;
    if (copies == 0) continue;
    const auto column = in.column(source.page, 0, source.field);
    for (unsigned left = copies; left != 0; left &= left - 1) a[source.entry] += column.amount(std::countr_zero(left));
  }

  a[3] = std::max(a[0] - a[2], 0.0);
  a[7] = a[4] + a[5] + a[6];
  a[12] = a[8] + a[9] + a[10] + a[11];
  // Gifts: at most half of AGI this year, the rest carried to the next.
  const double gifts = a[13] + a[14] + a[15];
  const double gift_limit = cents_of(kGiftLimitShare, floor_base);
  a[16] = std::min(gifts, gift_limit);
  results.gift_carryover = round_cents(gifts - a[16]);
  a[21] = a[19] + a[20];
  a[24] = std::max(a[21] - a[23], 0.0);
  a[26] = a[3] + a[7] + a[12] + a[16] + a[17] + a[18] + a[24] + a[25];

  // Overall limitation: 3 % of the income above the threshold, at most 80 %
  // of the deductions it applies to. Medical expenses, investment interest,
  // casualty and theft losses and starred other deductions are exempt.
  const double threshold = kItemizedLimitThreshold[status_row(results.filing_status)];
  if (agi > threshold) {
    const double total = a[26];
    double exempt = a[3] + a[11] + a[17];
    const unsigned copies = entered.copies(kDeductionsSection, kOtherMiscellaneousPage, 0) & kCopyBits;
    for (unsigned left = copies; left != 0; left &= left - 1) {
      const int copy = std::countr_zero(left);
      for (int row = 0; row < kExemptListRows; ++row) {
        if (in.text(kOtherMiscellaneousPage, 0, copy, 2 * row).starts_with('*')) {
          exempt += in.amount(kOtherMiscellaneousPage, 0, copy, 2 * row + 1);
        }
      }
    }
    if (total - exempt != 0.0) {
      const double eighty = cents_of(kItemizedLimitMaxShare, total - exempt);
      const double three = cents_of(kItemizedLimitRate, floor_base - threshold);
      a[26] = total - std::min(eighty, three);
    }
  }
  results.itemized_deductions = a[26];
}

}  // namespace fiscora::tax
