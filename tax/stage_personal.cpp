// Stage 0: personal information.
#include "tax/earned_income_credit.h"
#include "tax/stages.h"
#include "tax/store_access.h"

namespace fiscora::tax {
namespace {

constexpr int kLabelPage = 0;
constexpr int kTaxpayerSsnField = 3;
constexpr int kSpouseSsnField = 7;

constexpr int kStatusPage = 1;
// The five status boxes, in the order of statuses 1 to 5.
constexpr int kStatusBoxFields[] = {0, 1, 2, 3, 5};
constexpr int kJointBoxField = 1;
constexpr int kFirstLine33Field = 7;
constexpr int16_t kJoint = 2;
constexpr int16_t kSeparate = 3;

constexpr int kExemptionsPage = 2;
constexpr int kYourselfBoxField = 0;
constexpr int kSpouseBoxField = 1;
constexpr int kRowsPerPage = 4;
constexpr int kFieldsPerRow = 5;
constexpr int kMonthsFieldOfRow = 4;
constexpr int kOtherDependentsPage = 4;

// The text, cut to the array's size less the closing NUL.
template <size_t N>
void copy_text(std::array<char, N>& to, std::string_view from) {
  size_t i = 0;
  for (; i + 1 < N && i < from.size(); ++i) to[i] = from[i];
  for (; i < N; ++i) to[i] = '\0';
}

int months_of(std::string_view text) {
  char digits[12];
  const size_t n = text.size() < sizeof digits - 1 ? text.size() : sizeof digits - 1;
  for (size_t i = 0; i < n; ++i) digits[i] = text[i];
  digits[n] = '\0';
  return parse_count(digits);
}

// The Schedule EIC facts of line 6c row `row` of `page`.
template <typename Reader>
ChildFacts child_facts(const Reader& in, int page, int row) {
  ChildFacts child;
  const int first = child_first_field(page, row);
  child.named = !in.text(page, 0, 0, first).empty();
  child.under_age_1 = in.is_x(page, 0, 0, first + 1);
  child.months = months_of(in.text(page, 0, 0, first + kMonthsFieldOfRow));
  child.birth_year = months_of(in.text(page, 0, 0, child_year_field(page, row)));
  const std::string_view status = in.text(page, 0, 0, child_status_field(page, row));
  const char letter = status.empty() ? '\0' : status[0];
  child.student = letter == 'S' || letter == 's';
  child.disabled = letter == 'D' || letter == 'd';
  return child;
}

// The qualifying children of Schedule EIC among the line 6c children: how
// many, whether one was born in the year, and the two youngest (latest
// year of birth first; a disabled child without a year last; rows in
// order where the years are equal).
template <typename Reader>
void find_qualifying_children(const Reader& in, const EnteredCopies& entered, ComputationResults& results) {
  results.eic_child_count = 0;
  results.eic_children = {};
  results.eic_young_child_mark = {};
  int listed_year[kEicChildrenListed] = {};
  for (int page = kChildrenFirstPage; page <= kChildrenLastPage; ++page) {
    if ((entered.copies(kPersonalSection, page, 0) & 1u) == 0) continue;
    for (int row = 0; row < kChildRowsPerPage; ++row) {
      const ChildFacts child = child_facts(in, page, row);
      bool born_in_year = false;
      if (!is_qualifying_child(child, born_in_year)) continue;
      ++results.eic_child_count;
      if (born_in_year) set_mark(results.eic_young_child_mark, true);
      const int year = child.birth_year >= kEicEarliestBirthYear && child.birth_year <= kEicTaxYear ? child.birth_year
                       : born_in_year                                                         ? kEicTaxYear
                                                                                              : 0;
      const auto row_number = static_cast<int16_t>((page - kChildrenFirstPage) * kChildRowsPerPage + row + 1);
      for (int slot = 0; slot < kEicChildrenListed; ++slot) {
        if (results.eic_children[slot] != 0 && listed_year[slot] >= year) continue;
        for (int later = kEicChildrenListed - 1; later > slot; --later) {
          results.eic_children[later] = results.eic_children[later - 1];
          listed_year[later] = listed_year[later - 1];
        }
        results.eic_children[slot] = row_number;
        listed_year[slot] = year;
        break;
      }
    }
  }
}

}  // namespace

void compute_personal(const store::FieldStore& store, ComputationResults& results, const EnteredCopies& entered) {
  const SectionReader<kPersonalSection> in{store};

  copy_text(results.taxpayer_ssn, in.text(kLabelPage, 0, 0, kTaxpayerSsnField));
  copy_text(results.spouse_ssn, in.text(kLabelPage, 0, 0, kSpouseSsnField));

  // The last marked status box wins.
  results.filing_status = 0;
  for (int16_t status = 1; status <= 5; ++status) {
    if (in.is_x(kStatusPage, 0, 0, kStatusBoxFields[status - 1])) results.filing_status = status;
  }

  // Box 6b: on a joint return the spouse's exemption; on a separate return
  // the claim for a spouse with no income who is nobody's dependent.
  const bool spouse_exemption = (results.filing_status == kJoint || results.filing_status == kSeparate) &&
                                in.is_x(kExemptionsPage, 0, 0, kSpouseBoxField);

  // Line 33: the spouse's age and blindness boxes count on a married return
  // whose joint box is marked, and on a separate return that claims the
  // spouse's exemption.
  results.age_blind_box_count = 0;
  const bool spouse_boxes_count = ((results.filing_status == kJoint || results.filing_status == kSeparate) &&
                                   in.is_x(kStatusPage, 0, 0, kJointBoxField)) ||
                                  (results.filing_status == kSeparate && spouse_exemption);
  for (int i = 0; i < 6; ++i) {
    copy_text(results.line33_marks[i], in.text(kStatusPage, 0, 0, kFirstLine33Field + i));
  }
  for (int i = 0; i < 4; ++i) {
    if (!is_marked(results.line33_marks[i])) continue;
    if (i < 2 || spouse_boxes_count) ++results.age_blind_box_count;
  }

  // Box 6a does not count for someone who can be claimed as a dependent
  // (line 33b), even when a file holds both marks.
  auto& counts = results.exemption_counts;
  counts = {};
  if (in.is_x(kExemptionsPage, 0, 0, kYourselfBoxField) && !is_marked(results.line33_marks[line33::dependent])) {
    ++counts[exemption::boxes];
    ++counts[exemption::total];
  }
  if (spouse_exemption) {
    ++counts[exemption::boxes];
    ++counts[exemption::total];
  }

  for (int page = kExemptionsPage; page <= kOtherDependentsPage; ++page) {
    if ((entered.copies(kPersonalSection, page, 0) & 1u) == 0) continue;  // no names entered
    const int first = page == kExemptionsPage ? 2 : 0;
    for (int row = 0; row < kRowsPerPage; ++row) {
      const int name_field = first + row * kFieldsPerRow;
      if (in.text(page, 0, 0, name_field).empty()) continue;
      if (page == kOtherDependentsPage) {
        ++counts[exemption::other_dependents];
      } else if (months_of(in.text(page, 0, 0, name_field + kMonthsFieldOfRow)) > 0) {
        ++counts[exemption::children_at_home];
      } else {
        ++counts[exemption::children_elsewhere];
      }
      ++counts[exemption::total];
    }
  }
  find_qualifying_children(in, entered, results);
}

}  // namespace fiscora::tax
