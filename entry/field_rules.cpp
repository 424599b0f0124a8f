#include "entry/field_rules.h"

#include <array>
#include <string_view>

namespace fiscora::entry {

namespace {

constexpr int kLabelPage = 0;
constexpr int kStatusPage = 1;
constexpr int kExemptionsPage = 2;
constexpr int kCarryoverPage = 7;
constexpr int kCarryoverField = 12;

// Status page: boxes for filing statuses 1 to 5 and the two entries that
// belong to statuses 4 and 5, with the blanks that remove each.
constexpr int kStatusFields = 7;
constexpr std::array<int, kStatusFields> kStatusBlanks{1, 1, 1, 1, 40, 1, 4};
constexpr int kHeadOfHouseholdBox = 3;
constexpr int kHeadOfHouseholdName = 4;
constexpr int kWidowBox = 5;
constexpr int kWidowYear = 6;

constexpr int kYourselfBox = 0;
constexpr int kSpouseBox = 1;
constexpr int kTotalBlanks = 12;

bool is_x(const PageCopy& page, int f) { return page.value(f) == "X"; }

// Removes field f from the screen with `blanks` blanks and clears its value.
void blank_and_clear(screen::Toolkit& tk, const PageCopy& page, int f, int blanks) {
  if (!page.defined(f)) return;
  tk.screen().set_text_color(1);
  tk.screen().set_background(7);
  put_clipped(tk, kPageTop + page.row(f), kPageLeft + page.col(f), entry::blanks(blanks));
  page.set(f, "");
}

void campaign_boxes(screen::Toolkit& tk, const PageCopy& page, int d) {
  if (d < 12 || d > 15) return;
  const int partner = d < 14 ? d + 2 : d - 2;
  if (is_x(page, d) && is_x(page, partner)) blank_and_clear(tk, page, partner, 1);
}

void filing_status_boxes(screen::Toolkit& tk, const PageCopy& page, int d) {
  if (d < 0 || d >= kStatusFields) return;
  if ((d == kHeadOfHouseholdName && !is_x(page, kHeadOfHouseholdBox)) || (d == kWidowYear && !is_x(page, kWidowBox))) {
    blank_and_clear(tk, page, d, kStatusBlanks[static_cast<size_t>(d)]);
    return;
  }
  if (!is_x(page, d)) return;
  for (int i = 0; i < kStatusFields; ++i)
    if (i != d) blank_and_clear(tk, page, i, kStatusBlanks[static_cast<size_t>(i)]);
}

void exemption_boxes(screen::Toolkit& tk, const PageCopy& page, const tax::ComputationResults& results) {
  if (results.filing_status != 2 && results.filing_status != 3) blank_and_clear(tk, page, kSpouseBox, 1);
  if (tax::is_marked(results.line33_marks[tax::line33::dependent])) blank_and_clear(tk, page, kYourselfBox, 1);
}

// The total of the amount column (the odd fields of the range) goes into
// the page's last field.
void page_total(screen::Toolkit& tk, const PageCopy& page, AmountFormat& format) {
  const int total_field = page.field_count() - 1;
  if (total_field < 0) return;
  double total = 0.0;
  for (int k = 1; k <= page.last(); k += 2) {
    std::array<char, kAmountTextBytes> digits{};
    size_t n = 0;
    for (char c : page.value(k))
      if (c != ',' && n < digits.size()) digits[n++] = c;
    total += leading_number(std::string_view(digits.data(), n));
  }
  std::array<char, kAmountTextBytes> printed{};
  const std::string_view text = format_amount(format, print_two_decimals(total, printed));
  page.set(total_field, text);
  tk.screen().set_text_color(1);
  tk.screen().set_background(7);
  const int row = kPageTop + page.row(total_field);
  const int col = kPageLeft + page.col(total_field);
  // The 12 blanks of the field, and the columns left of it that a longer
  // total before this one may have used.
  const FieldReach reach = total_reach();
  put_clipped(tk, row, col + reach.first, blanks(std::max(kTotalBlanks - reach.first, reach.last - reach.first + 1)));
  put_clipped(tk, row, col + 11 - static_cast<int>(text.size()), text);
}

}  // namespace

void field_rules(screen::Toolkit& tk, const PageCopy& page, const tax::ComputationResults& results, int d,
                 AmountFormat& format) {
  if (page.values == nullptr || !page.defined(d)) return;
  if (page.section == kPersonalSection) {
    if (page.page == kLabelPage) campaign_boxes(tk, page, d);
    else if (page.page == kStatusPage) filing_status_boxes(tk, page, d);
    else if (page.page == kExemptionsPage) exemption_boxes(tk, page, results);
    return;
  }
  if (page.section == kDeductionsSection && page.type(d) == store::kAmount && keeps_page_total(page.page) &&
      !(page.page == kCarryoverPage && d == kCarryoverField))
    page_total(tk, page, format);
}

}  // namespace fiscora::entry
