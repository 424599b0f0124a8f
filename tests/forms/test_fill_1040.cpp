// Form 1040: every placement of the fill-in, the rules that leave entries
// out, and the highlight areas.

#include <gtest/gtest.h>

#include <string>

#include "forms/fill_1040.h"
#include "forms/placements.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::ending_at;
using testing::text_at;
using testing::trimmed;

// Each test gets its own return, template and highlight table. Results a test sets by hand are
// written after compute() and before fill(), so that the fill-in sees exactly those values.
struct Fill1040 : ::testing::Test {
  testing::Return ret;
  TemplateBuffer buffer;
  HighlightTable highlights;

  void fill() {
    testing::blank_template(210, buffer);
    fill_1040(*ret.store, ret.results, buffer, highlights);
  }
  // Line, column and width must all match one area; a wider area that merely covers the place does
  // not count.
  bool highlighted(int line, int col, int width) const {
    for (int i = 0; i < highlights.count; ++i) {
      const HighlightArea& a = highlights.areas[static_cast<size_t>(i)];
      if (a.line == line && a.col == col && a.width == width) return true;
    }
    return false;
  }
};

// Columns count from 0, as in text_at(). They are where the last digit of an amount stands, in the
// outer and the inner amount column.
constexpr int R = 75;
constexpr int I = 58;

// (template line, right edge) of `income_lines` 0..29 and `tax_lines` 0..30.
constexpr int kIncome[30][2] = {
    {61, R}, {62, R}, {65, I}, {66, R}, {68, R}, {69, R}, {70, R}, {71, R}, {72, R}, {73, R},
    {74, I}, {75, R}, {76, I}, {77, R}, {79, R}, {80, R}, {81, R}, {82, I}, {83, R}, {84, R},
    {87, R}, {90, I}, {91, I}, {92, I}, {94, I}, {96, I}, {98, I}, {99, I}, {101, R}, {108, R}};
constexpr int kTax[31][2] = {{111, R}, {134, R}, {135, R}, {139, R}, {141, R}, {145, I}, {145, R}, {147, R},
                             {148, R}, {152, I}, {154, I}, {156, I}, {159, I}, {160, R}, {162, R}, {165, R},
                             {166, R}, {168, R}, {170, R}, {172, R}, {174, R}, {175, R}, {179, I}, {181, I},
                             {182, I}, {184, I}, {186, I}, {188, I}, {190, R}, {194, R}, {204, R}};

TEST_F(Fill1040, EveryAmountEndsOnItsColumn) {
  ret.single_taxpayer();
  ret.compute();
  // Each entry gets a value of its own (1000.25, 2000.25 and so on), so two swapped placements
  // would fail.
  for (int i = 0; i < 30; ++i) ret.results.income_lines[static_cast<size_t>(i)] = 1000.0 * (i + 1) + 0.25;
  for (int i = 0; i < 31; ++i) ret.results.tax_lines[static_cast<size_t>(i)] = -(100.0 * (i + 1) + 0.5);
  fill();
  AmountText text{};
  for (int i = 0; i < 30; ++i) {
    const std::string expected = amount_text(1000.0 * (i + 1) + 0.25, text);
    EXPECT_EQ(ending_at(buffer, kIncome[i][0], kIncome[i][1], expected), expected) << "income " << i;
    const bool shown = kIncome[i][0] <= 160;
    // The area starts 12 columns left of the edge and is 14 wide: for edge 75 it covers 63 to 76,
    // which leaves room for a closing parenthesis.
    EXPECT_EQ(highlighted(kIncome[i][0], kIncome[i][1] - 12, 14), shown) << "income " << i;
  }
  for (int i = 0; i < 31; ++i) {
    // Losses close their parenthesis one column further right.
    const std::string expected = amount_text(-(100.0 * (i + 1) + 0.5), text);
    EXPECT_EQ(ending_at(buffer, kTax[i][0], kTax[i][1] + 1, expected), expected) << "tax " << i;
    EXPECT_EQ(highlighted(kTax[i][0], kTax[i][1] - 12, 14), kTax[i][0] <= 160) << "tax " << i;
  }
}

TEST_F(Fill1040, PersonalEntriesOfAJointReturn) {
  ret.joint_return();
  ret.personal(0, 8, "12 MAIN STREET");
  ret.personal(0, 9, "APT 4");
  ret.personal(0, 10, "SPRINGFIELD IL");
  ret.personal(0, 11, "62701");
  ret.personal(0, 12, "X");
  ret.personal(0, 15, "X");
  ret.personal(1, 4, "SOMEONE");
  ret.personal(1, 6, "1991");
  ret.personal(2, 2, "ANN PUBLIC");     // dependent 1
  ret.personal(2, 21, "12");            // dependent 4, months
  ret.set(0, 3, 0, 0, 0, "BOB PUBLIC"); // dependent 5
  ret.set(0, 4, 0, 0, 19, "11");        // dependent 12, months
  ret.compute();
  fill();
  struct Case {
    int line;
    int col;
    const char* text;
  };
  const Case cases[] = {
      {6, 3, "JOHN"},         {6, 25, "Q"},      {6, 38, "PUBLIC"},         {6, 58, "123-45-6789"},
      {8, 3, "MARY"},         {8, 25, "R"},      {8, 38, "PUBLIC"},         {8, 58, "987-65-4321"},
      {10, 3, "12 MAIN STREET"}, {10, 58, "APT 4"}, {12, 3, "SPRINGFIELD IL"}, {12, 58, "62701"},
      {14, 59, "X"},          {15, 68, "X"},     {19, 7, "X"},              {24, 21, "SOMEONE"},
      {25, 70, "1991"},       {28, 7, "X"},      {31, 7, "X"},              {37, 7, "ANN PUBLIC"},
      {40, 72, "12"},         {41, 7, "BOB PUBLIC"}, {48, 72, "11"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text_at(buffer, c.line, c.col, static_cast<int>(std::string(c.text).size())), c.text)
        << c.line << "," << c.col;
  // joint_return() marks this box through single_taxpayer() and then blanks it again.
  EXPECT_EQ(trimmed(buffer, 18), "");  // the single box stays empty
  // The counts as the computation left them: boxes 6a and 6b, the total.
  EXPECT_EQ(text_at(buffer, 52, 74, 2), "2 ");
  EXPECT_EQ(text_at(buffer, 58, 74, 2), std::to_string(ret.results.exemption_counts[4]) + " ");
}

TEST_F(Fill1040, SpouseEntriesOnlyOnJointAndSeparateReturns) {
  ret.joint_return();
  ret.personal(0, 13, "X");
  ret.compute();
  // Only the status changes, without a new compute(). The spouse's entries stay in the store
  // throughout, so it is the fill-in that must leave them out.
  for (int status : {1, 2, 3, 4}) {
    ret.results.filing_status = static_cast<int16_t>(status);
    fill();
    const bool shown = status == 2 || status == 3;
    EXPECT_EQ(text_at(buffer, 8, 3, 4), shown ? "MARY" : "    ") << status;
    EXPECT_EQ(text_at(buffer, 8, 58, 11), shown ? "987-65-4321" : "           ") << status;
    EXPECT_EQ(text_at(buffer, 15, 59, 1), shown ? "X" : " ") << status;
    EXPECT_EQ(text_at(buffer, 31, 7, 1), shown ? "X" : " ") << status;
  }
}

TEST_F(Fill1040, SpouseLine33MarksNeedBox6b) {
  ret.joint_return();
  ret.compute();
  for (auto& mark : ret.results.line33_marks) mark = tax::Mark{'X', '\0'};
  struct Case {
    int16_t status;
    const char* box_6b;
    bool spouse_marks;
  };
  const Case cases[] = {{3, "X", true}, {3, "", false}, {2, "X", true}, {1, "X", false}};
  for (const Case& c : cases) {
    ret.results.filing_status = c.status;
    ret.personal(2, 1, c.box_6b);
    fill();
    const char* spouse = c.spouse_marks ? "X" : " ";
    EXPECT_EQ(text_at(buffer, 112, 20, 1) + text_at(buffer, 112, 47, 1), "XX") << c.status << c.box_6b;
    EXPECT_EQ(text_at(buffer, 113, 20, 1) + text_at(buffer, 113, 47, 1), std::string(spouse) + spouse)
        << c.status << c.box_6b;
    EXPECT_EQ(text_at(buffer, 117, 48, 1) + text_at(buffer, 121, 48, 1), "XX");
  }
}

TEST_F(Fill1040, LeftOutEntriesCountsAndMarks) {
  ret.single_taxpayer();
  ret.personal(0, 8, "99");  // the "no value" text
  ret.compute();
  // This mark suppresses box 6a although single_taxpayer() put an X in the store.
  ret.results.line33_marks[tax::line33::dependent] = tax::Mark{'X', '\0'};
  ret.results.exemption_counts = {0, 0, 0, 0, 0};
  ret.results.age_blind_box_count = 2;
  ret.results.tax_method_marks = {tax::Mark{'X', '\0'}, tax::Mark{}, tax::Mark{}, tax::Mark{'X', '\0'}};
  ret.results.additional_tax_marks = {tax::Mark{}, tax::Mark{'X', '\0'}};
  ret.results.withholding_1099_mark = tax::Mark{'X', '\0'};
  fill();
  EXPECT_EQ(text_at(buffer, 10, 3, 2), "  ");
  EXPECT_EQ(text_at(buffer, 28, 7, 1), " ");  // box 6a: can be claimed as a dependent
  // A count of zero is printed as 0, unlike a text entry without a value, which leaves its place
  // blank.
  for (int line : {52, 54, 55, 56, 58}) EXPECT_EQ(text_at(buffer, line, 74, 2), "0 ") << line;
  EXPECT_EQ(text_at(buffer, 115, 48, 2), "2 ");
  EXPECT_EQ(text_at(buffer, 143, 11, 1) + text_at(buffer, 143, 27, 1), "X ");
  EXPECT_EQ(text_at(buffer, 144, 11, 1) + text_at(buffer, 144, 31, 1), " X");
  EXPECT_EQ(text_at(buffer, 147, 11, 1) + text_at(buffer, 147, 28, 1), " X");
  EXPECT_EQ(text_at(buffer, 179, 40, 1), "X");
}

TEST_F(Fill1040, HighlightAreasAreThePlacementsUpToLine160) {
  // Nothing was entered or computed, yet the areas are expected: they follow the placements, not
  // the texts written.
  fill();
  struct Case {
    int line;
    int col;
    int width;
  };
  const Case cases[] = {{6, 3, 20},  {6, 25, 1},  {8, 58, 11},  {10, 3, 43}, {10, 58, 12}, {12, 58, 5},
                        {15, 68, 1}, {24, 21, 40}, {25, 70, 4}, {28, 7, 1},  {31, 7, 1},   {37, 7, 25},
                        {44, 29, 1}, {45, 34, 11}, {48, 48, 13}, {48, 72, 2}, {58, 74, 2}, {115, 48, 2},
                        {121, 48, 1}, {144, 31, 1}, {147, 28, 1}};
  for (const Case& c : cases) EXPECT_TRUE(highlighted(c.line, c.col, c.width)) << c.line << "," << c.col;
  for (int i = 0; i < highlights.count; ++i) {
    const HighlightArea& a = highlights.areas[static_cast<size_t>(i)];
    EXPECT_TRUE(a.line >= 6 && a.line <= 160) << a.line;
    // The amount areas on the outer column reach this limit exactly: 63 + 14 = 77.
    EXPECT_LE(a.col + a.width, 77) << a.line;
  }
}

}  // namespace
}  // namespace fiscora::forms
