// The delivered templates filled with the widest values the fill-ins can
// write: every field of the return at its full definition length, every
// mark set, every amount as wide as its area allows, Schedule A with all
// four sheets full, Schedule D with fourteen transactions in each list.
// Outside the placements and highlight areas the filled form must still
// hold the blank form character for character, and nothing the fill-in
// writes may reach the columns the form window never shows.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "forms/form_table.h"
#include "forms/placements.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

// The form window shows template columns 1 to 76; the fill-ins cut a value
// at the end of its slot (column 78), so a value that would run past it
// leaves a character in column 77 or 78.
constexpr int kLastShownColumn = 76;

// The widest amounts a 14-column area holds: a negative one in the millions
// with its parentheses, a positive one below 100 million.
constexpr double kWidestGain = 99'999'999.99;
constexpr double kWidestLoss = -9'999'999.99;
// Amount texts as entered, at the full field length of 12.
constexpr const char* kWidestEnteredGain = "9,999,999.99";
constexpr const char* kWidestEnteredLoss = "(999,999.99)";

struct Area {
  int line;
  int first;
  int last;  // columns, inclusive
};

// Placements that the highlight table leaves out, with the columns the
// widest value takes.
void add_amount(std::vector<Area>& areas, int line, int edge) { areas.push_back({line, edge - 12, edge + 1}); }

std::vector<Area> form1040_placements() {
  // Lines 46 to 64 (`tax_lines` entries 14 to 30) and the Forms 1099 box of
  // line 54 are written but not highlighted.
  constexpr int kRight[] = {162, 165, 166, 168, 170, 172, 174, 175, 190, 194, 204};
  constexpr int kInner[] = {179, 181, 182, 184, 186, 188};
  std::vector<Area> areas{{179, 40, 40}};
  for (int line : kRight) add_amount(areas, line, kRightColumn);
  for (int line : kInner) add_amount(areas, line, kInnerColumn);
  return areas;
}

// Schedule D writes an amount from E - 12 to E + 1 and highlights it from
// E - 11; the continuation totals end on E itself, from E - 13.
int schedule_d_edge(char column) { return column == 'd' ? 21 : column == 'e' ? 39 : column == 'f' ? 57 : 75; }

std::vector<Area> schedule_d_placements() {
  struct Columns {
    int line;
    const char* columns;
  };
  // Entries 0 to 35 (a gain-or-loss entry in (g), or in (f) for a loss),
  // the maximum capital gains rate and the capital loss carryover worksheets.
  constexpr Columns kAmounts[] = {
      {30, "dfg"}, {33, "d"},  {36, "defg"}, {39, "g"},  {41, "g"},   {43, "fg"},  {46, "fg"},  {48, "f"},
      {50, "fg"},  {52, "g"},  {74, "dfg"},  {77, "d"},  {80, "defg"}, {83, "g"},  {85, "g"},   {87, "fg"},
      {90, "fg"},  {91, "g"},  {92, "g"},    {94, "f"},  {96, "fg"},  {98, "g"},   {104, "g"},  {111, "g"},
      {126, "g"},  {127, "g"}, {128, "g"},   {132, "g"}, {133, "g"},  {134, "g"},  {137, "g"},  {138, "g"},
      {140, "g"},  {145, "g"}, {146, "g"},   {147, "g"}, {148, "g"},  {151, "g"},  {152, "f"},  {153, "f"},
      {154, "g"},  {157, "g"}, {160, "g"},   {161, "f"}, {163, "e"},  {165, "e"},  {167, "f"},  {168, "g"},
      {171, "g"},
  };
  constexpr Columns kTotals[] = {{200, "dfg"}, {222, "dfg"}, {263, "defg"}, {301, "defg"}};
  std::vector<Area> areas;
  for (const Columns& p : kAmounts)
    for (const char* c = p.columns; *c != '\0'; ++c) add_amount(areas, p.line, schedule_d_edge(*c));
  for (const Columns& p : kTotals)
    for (const char* c = p.columns; *c != '\0'; ++c)
      areas.push_back({p.line, schedule_d_edge(*c) - 13, schedule_d_edge(*c)});
  return areas;
}

std::vector<Area> no_placements() { return {}; }

struct FormCase {
  int form;
  std::vector<Area> (*placements)();
};
const FormCase kFormCases[] = {
    {0, form1040_placements}, {1, no_placements}, {2, no_placements}, {3, schedule_d_placements}};

// The widest text a field of the store takes, by its type.
std::string widest_text(int type, int length, bool loss) {
  std::string text;
  switch (type) {
    case store::kCheck: text = "X"; break;
    case store::kSsNumber: text = "999-99-9999"; break;
    // Not '9': a Personal Information value of "99" is never written.
    case store::kNumber: text = std::string(static_cast<size_t>(length), '8'); break;
    case store::kAmount: text = loss ? kWidestEnteredLoss : kWidestEnteredGain; break;
    default: text = std::string(static_cast<size_t>(length), 'W'); break;
  }
  return text.substr(0, static_cast<size_t>(length));
}

// Every field of every page, person and copy at its widest: all twenty
// interest and dividend rows, all four sheets, all 56 transactions. A
// transaction costs the opposite of its sales price, for the widest gain.
void fill_store_widest(testing::Return& ret, bool loss) {
  const store::FieldStore& s = *ret.store;
  for (int section = 0; section < store::kSections; ++section) {
    const store::SectionDefinition& def = s.definitions[static_cast<size_t>(section)];
    for (int page = 0; page < store::kPagesPerSection[static_cast<size_t>(section)]; ++page) {
      const auto p = static_cast<size_t>(page);
      for (int f = 0; f < def.field_count[p]; ++f) {
        const auto fi = static_cast<size_t>(f);
        const bool cost = section == 2 && f == 6;
        const std::string text = widest_text(def.type[p][fi], def.length[p][fi], cost ? !loss : loss);
        for (int person = 0; person < store::kPersonsPerSection[static_cast<size_t>(section)]; ++person)
          for (int copy = 0; copy < store::kCopiesPerSection[static_cast<size_t>(section)]; ++copy)
            ret.set(section, page, person, copy, f, text);
      }
    }
  }
}

// A joint return with every amount at its widest, every mark set and
// two-digit counts; the worksheets of Schedule D in use. With
// `dependent_box`, line 33b is left unchecked so that box 6a is written.
void fill_results_widest(tax::ComputationResults& r, bool loss, bool dependent_box) {
  const double amount = loss ? kWidestLoss : kWidestGain;
  r.filing_status = 2;
  r.taxpayer_ssn = {'9', '9', '9', '-', '9', '9', '-', '9', '9', '9', '9', '\0'};
  r.spouse_ssn = r.taxpayer_ssn;
  for (auto& m : r.line33_marks) tax::set_mark(m, true);
  for (auto& m : r.tax_method_marks) tax::set_mark(m, true);
  for (auto& m : r.additional_tax_marks) tax::set_mark(m, true);
  tax::set_mark(r.withholding_1099_mark, true);
  if (dependent_box) tax::set_mark(r.line33_marks[tax::line33::dependent], false);
  r.age_blind_box_count = 99;
  r.exemption_counts.fill(99);
  r.income_lines.fill(amount);
  r.schedule_b_lines.fill(amount);
  r.schedule_a_lines.fill(amount);
  r.tax_lines.fill(amount);
  r.schedule_d_lines.fill(amount);
  // The worksheets are written only for these entries above 0.
  for (size_t entry : {44u, 53u, 60u}) r.schedule_d_lines[entry] = kWidestGain;
  // The allowed loss of line 20 is held as a positive amount and shown as
  // a loss, so its widest is that of a loss.
  r.schedule_d_lines[35] = -kWidestLoss;
}

bool covered(const std::vector<Area>& areas, const HighlightTable& highlights, int line, int col) {
  for (const Area& a : areas)
    if (a.line == line && a.first <= col && col <= a.last) return true;
  for (int i = 0; i < highlights.count; ++i) {
    const HighlightArea& h = highlights.areas[static_cast<size_t>(i)];
    if (h.line == line && h.col <= col && col < h.col + h.width) return true;
  }
  return false;
}

std::string slot_text(const TemplateBuffer& b, int line) {
  return std::string(b.slots[static_cast<size_t>(line)].data(), kSlotChars);
}

struct Variant {
  const char* name;
  bool loss;
  bool dependent_box;
};
constexpr Variant kVariants[] = {{"gains, line 33b checked", false, false}, {"losses, box 6a", true, true}};

TEST(WidestValues, LeaveTheBlankFormOutsideThePlacementsAndInTheShownColumns) {
  for (const Variant& variant : kVariants) {
    testing::Return ret;
    fill_store_widest(ret, variant.loss);
    fill_results_widest(ret.results, variant.loss, variant.dependent_box);
    for (const FormCase& fc : kFormCases) {
      const FormEntry& entry = kFormTable[static_cast<size_t>(fc.form)];
      SCOPED_TRACE(std::string(entry.template_file) + ", " + variant.name);
      const std::string path = std::string(FISCORA_SOURCE_DIR) + "/data/" + entry.template_file;
      TemplateBuffer blank;
      ASSERT_GT(load_template_file(path.c_str(), blank), 0);
      TemplateBuffer filled = blank;
      HighlightTable highlights;
      entry.fill_in(*ret.store, ret.results, filled, highlights);
      const std::vector<Area> placements = fc.placements();

      // The template's own lines; Schedule A turns its end mark into the
      // first sheet's title line and appends the sheets behind it.
      const int template_lines = blank.line_count - (fc.form == 1 ? 1 : 0);
      int overwritten = 0;
      for (int line = 0; line < template_lines; ++line) {
        const std::string before = slot_text(blank, line);
        const std::string after = slot_text(filled, line);
        for (int col = 0; col < kSlotChars; ++col) {
          if (before[static_cast<size_t>(col)] == after[static_cast<size_t>(col)]) continue;
          EXPECT_LE(col, kLastShownColumn) << "line " << line << ": \"" << after << "\"";
          if (covered(placements, highlights, line, col)) continue;
          if (++overwritten <= 20)
            ADD_FAILURE() << "line " << line << ", column " << col << ": '" << before[static_cast<size_t>(col)]
                          << "' overwritten by '" << after[static_cast<size_t>(col)] << "'\n  before: \"" << before
                          << "\"\n  after:  \"" << after << "\"";
        }
      }
      EXPECT_EQ(overwritten, 0);

      // Every slot keeps its terminator; sheet lines are one character
      // shorter, except the title lines, which are full template lines;
      // slots behind the last line stay blank.
      for (int line = 0; line < kTemplateSlots; ++line) {
        const auto& slot = filled.slots[static_cast<size_t>(line)];
        EXPECT_EQ(slot[kSlotChars], '\0') << "line " << line;
        if (line >= blank.line_count && line < filled.line_count) {
          if (filled.is_page_mark(line) && !filled.is_end_mark(line)) {
            EXPECT_EQ(filled.line(line).size(), static_cast<size_t>(kSlotChars)) << "title line " << line;
          } else {
            EXPECT_EQ(slot[kSlotChars - 1], '\0') << "sheet line " << line;
          }
        }
        if (line >= filled.line_count) {
          EXPECT_EQ(slot_text(filled, line), std::string(kSlotChars, ' ')) << "line " << line;
        }
      }
      for (int i = 0; i < highlights.count; ++i) {
        const HighlightArea& h = highlights.areas[static_cast<size_t>(i)];
        EXPECT_TRUE(h.col >= 1 && h.width >= 1 && h.col + h.width <= kSlotChars && h.line < filled.line_count - 1)
            << "highlight area " << h.line << ", " << h.col << ", " << h.width;
      }
      if (fc.form == 1) {
        // All four sheets of 32 rows, their title, rule and end mark within
        // the slots, the end mark last.
        EXPECT_EQ(filled.line_count, blank.line_count + 4 * 34);
        EXPECT_TRUE(filled.is_end_mark(filled.line_count - 1));
      }
    }
  }
}

}  // namespace
}  // namespace fiscora::forms
