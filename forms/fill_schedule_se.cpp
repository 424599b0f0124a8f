#include "forms/fill_schedule_se.h"

#include <array>
#include <cstring>
#include <string_view>

#include "forms/placements.h"

namespace fiscora::forms {

namespace {

constexpr int kPersonalSection = 0;
constexpr int kLabelPage = 0;
constexpr int kNameLine = 5;
constexpr int kNameCol = 2;
constexpr int kSsnCol = 64;
// The lines a second copy repeats: from the line above the name on; the
// heading lines come again on paper at its page mark.
constexpr int kCopyFrom = 4;
// First and last name fields and the number of each person (Label page).
constexpr std::array<std::array<int, 2>, tax::kPersons> kNameFields{{{0, 2}, {4, 6}}};

struct Placement {
  int16_t line;
  int16_t entry;  // of the person's `schedule_se_lines`
};
constexpr std::array<Placement, 15> kAmounts{{
    {11, tax::se_line::farm},
    {13, tax::se_line::business},
    {14, tax::se_line::combined},
    {16, tax::se_line::net_earnings},
    {17, tax::se_line::net_earnings},
    {19, tax::se_line::net_earnings},
    {21, tax::se_line::social_security_base},
    {23, tax::se_line::social_security_wages},
    {24, tax::se_line::social_security_room},
    {26, tax::se_line::social_security_tax},
    {28, tax::se_line::medicare_base},
    {30, tax::se_line::medicare_wages},
    {31, tax::se_line::medicare_room},
    {33, tax::se_line::medicare_tax},
    {35, tax::se_line::tax},
}};

bool owes(const tax::ComputationResults& results, int person) {
  return results.schedule_se_lines[static_cast<size_t>(person * tax::kSelfEmploymentLines + tax::se_line::tax)] > 0;
}

// Copies the form's lines from kCopyFrom to the end mark behind it, the
// first as a page mark. Returns the line offset of the copy, or -1 when
// the slots cannot hold it.
int append_copy(TemplateBuffer& buffer) {
  const int end_mark = buffer.line_count - 1;
  if (end_mark <= kCopyFrom || !buffer.is_end_mark(end_mark)) return -1;
  const int lines = end_mark - kCopyFrom;  // the copied lines; the end mark follows them
  if (end_mark + lines + 1 > kTemplateSlots) return -1;
  for (int i = 0; i < lines; ++i) {
    buffer.slots[static_cast<size_t>(end_mark + i)] = buffer.slots[static_cast<size_t>(kCopyFrom + i)];
  }
  buffer.slots[static_cast<size_t>(end_mark)][0] = kMarkerChar;
  auto& mark = buffer.slots[static_cast<size_t>(end_mark + lines)];
  mark.fill(' ');
  mark[kSlotChars] = '\0';
  mark[0] = kMarkerChar;
  mark[1] = kMarkerChar;
  buffer.line_count = static_cast<int16_t>(end_mark + lines + 1);
  return end_mark - kCopyFrom;
}

void fill_person(const store::FieldStore& store, const tax::ComputationResults& results, int person, int offset,
                 TemplateBuffer& buffer, HighlightTable& highlights) {
  const double* se = results.schedule_se_lines.data() + person * tax::kSelfEmploymentLines;
  for (const Placement& p : kAmounts) {
    put_amount(buffer, offset + p.line, kRightColumn, se[p.entry]);
    highlights.add(offset + p.line, kRightColumn - 12, 14);
  }
  const auto& fields = kNameFields[static_cast<size_t>(person)];
  const std::string_view first = field(store, kPersonalSection, kLabelPage, 0, 0, fields[0]);
  const std::string_view last = field(store, kPersonalSection, kLabelPage, 0, 0, fields[1]);
  std::array<char, 96> name{};
  size_t n = 0;
  for (const std::string_view part : {first, std::string_view(" "), last}) {
    for (char c : part) {
      if (n + 1 < name.size()) name[n++] = c;
    }
  }
  put_text(buffer, offset + kNameLine, kNameCol, std::string_view(name.data(), n));
  const tax::SsnText& ssn = person == 0 ? results.taxpayer_ssn : results.spouse_ssn;
  put_text(buffer, offset + kNameLine, kSsnCol, std::string_view(ssn.data(), strnlen(ssn.data(), 11)));
  highlights.add_full_line(offset + kNameLine);
}

}  // namespace

bool schedule_se_needed(const tax::ComputationResults& results) { return owes(results, 0) || owes(results, 1); }

int fill_schedule_se(const store::FieldStore& store, const tax::ComputationResults& results, TemplateBuffer& buffer,
                     HighlightTable& highlights) {
  highlights.clear();
  // The second copy is made of the blank form, before anything is written.
  const bool both = owes(results, 0) && owes(results, 1);
  const int second = both ? append_copy(buffer) : -1;
  int copy = 0;
  for (int person = 0; person < tax::kPersons; ++person) {
    if (!owes(results, person)) continue;
    const int offset = copy++ == 0 ? 0 : second;
    if (offset < 0) break;
    fill_person(store, results, person, offset, buffer, highlights);
  }
  return 0;
}

}  // namespace fiscora::forms
