#include "forms/fill_form_6251.h"

#include <array>

#include "forms/placements.h"

namespace fiscora::forms {

namespace {

constexpr int kNameLine = 5;

// `amt_lines` entries 0 to 27: Form 6251 lines 1 to 28; entries 28 to 33:
// the exemption worksheet's lines 1 to 6. All in the right column.
constexpr std::array<int16_t, tax::kAmtLines> kAmountLines{
    11, 13, 14, 16, 18, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 34, 36,
    40, 41, 42, 44, 50, 52, 53, 54, 56, 58, 61, 64, 65, 66, 68, 69, 71,
};

}  // namespace

bool needs_form_6251(const tax::ComputationResults& results) {
  return results.tax_lines[tax::tax_line::minimum_tax] > 0;
}

int fill_form_6251(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                   HighlightTable& highlights) {
  highlights.clear();
  put_schedule_name_line(buffer, kNameLine, store, results);
  highlights.add_full_line(kNameLine);
  for (size_t i = 0; i < kAmountLines.size(); ++i) {
    put_amount(buffer, kAmountLines[i], kRightColumn, results.amt_lines[i]);
    highlights.add(kAmountLines[i], kRightColumn - 12, 14);
  }
  return 0;
}

}  // namespace fiscora::forms
