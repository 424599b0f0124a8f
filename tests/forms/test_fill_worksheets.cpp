// The Worksheets form and Schedule SE on the delivered templates: a section
// per worksheet used, each on a page of its own, the place each result
// goes and a line whose own entry stands; Schedule SE for each person with
// self-employment tax.
#include <gtest/gtest.h>

#include <string>

#include "forms/fill_schedule_se.h"
#include "forms/fill_worksheets.h"
#include "forms/form_printing.h"
#include "forms/form_table.h"
#include "forms/worksheet_sections.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::ending_at;
using testing::text_at;

constexpr int kIncome = 1;
constexpr int kOtherPage = 3;
constexpr int kBusinessField = 3;

// The lines of a filled form as one text, for finding what was written.
std::string all_lines(const TemplateBuffer& buffer) {
  std::string text;
  for (int l = 0; l < buffer.line_count; ++l) text += std::string(buffer.line(l)) + "\n";
  return text;
}

int line_of(const TemplateBuffer& buffer, std::string_view what) {
  for (int l = 0; l < buffer.line_count; ++l) {
    if (buffer.line(l).find(what) != std::string_view::npos) return l;
  }
  return -1;
}

struct FillWorksheets : ::testing::Test {
  testing::Return ret;
  FilledForm form;
  void SetUp() override { ret.single_taxpayer(); }
  void fill(int form_index) {
    ret.compute();
    const std::string dir = std::string(FISCORA_SOURCE_DIR) + "/data";
    ASSERT_EQ(load_form(form_index, dir.c_str(), *ret.store, ret.results, form), 0);
  }
};

TEST_F(FillWorksheets, NoWorksheetNoForm) {
  ret.set(kIncome, 0, 0, 0, 3, "40,000.00");
  fill(kWorksheetsForm);
  EXPECT_FALSE(form_needed(kWorksheetsForm, ret.results));
  EXPECT_FALSE(form_needed(kScheduleSEForm, ret.results));
  EXPECT_TRUE(form_needed(0, ret.results));
  EXPECT_EQ(text_at(form.lines, 7, 33, 4), "none");
  EXPECT_TRUE(form.lines.is_end_mark(form.lines.line_count - 1));
  EXPECT_EQ(line_of(form.lines, "WORKSHEET:"), -1);
}

TEST_F(FillWorksheets, EachWorksheetUsedOnAPageOfItsOwnWithWhereItsResultWent) {
  ret.set(kIncome, 0, 0, 0, 3, "40,000.00");
  ret.set(kIncome, kOtherPage, 0, 0, 11, "10,000.00");
  ret.set(kIncome, kOtherPage, 0, 0, kBusinessField, "30,000.00");
  fill(kWorksheetsForm);
  ASSERT_TRUE(form_needed(kWorksheetsForm, ret.results));
  EXPECT_EQ(text_at(form.lines, 7, 33, 24), "line 21b, Schedule SE   ");
  EXPECT_EQ(text_at(form.lines, 5, 2, 9), "J. PUBLIC");

  const int ss = line_of(form.lines, "WORKSHEET: TAXABLE SOCIAL SECURITY");
  const int se = line_of(form.lines, "WORKSHEET: SELF-EMPLOYMENT TAX");
  ASSERT_GT(ss, 7);
  ASSERT_GT(se, ss);
  EXPECT_TRUE(form.lines.is_page_mark(ss));
  EXPECT_TRUE(form.lines.is_page_mark(se));
  EXPECT_EQ(line_of(form.lines, "WORKSHEET: IRA"), -1);  // no contributions
  // Line 1 of the benefits worksheet, its amount ending on column 75.
  EXPECT_EQ(ending_at(form.lines, ss + 2, 75, "10,000.00"), "10,000.00");
  // 27705 of net earnings: .124 × (55500 − 40000) = 1922.00 and .029 × 27705
  // = 803.45 make 2725.45; half 1362.725 → 1362.73.
  EXPECT_NE(all_lines(form.lines).find("Result: 2,725.45 to Form 1040 line 47"), std::string::npos);
  EXPECT_NE(all_lines(form.lines).find("Result: 1,362.73 to Form 1040 line 25"), std::string::npos);
  EXPECT_TRUE(form.lines.is_end_mark(form.lines.line_count - 1));
  // Printed, each section begins a page: one page per section and the first.
  std::string printed;
  append_form_printout(form.lines, heading_start(kWorksheetsForm), printed);
  size_t pages = 0;
  for (char c : printed) pages += c == kFormFeed ? 1 : 0;
  EXPECT_EQ(pages, 3u);
}

TEST_F(FillWorksheets, AnEnteredAmountThatDiffersIsNamed) {
  ret.set(kIncome, 0, 0, 0, 3, "40,000.00");
  ret.set(kIncome, kOtherPage, 0, 0, 11, "10,000.00");
  ret.set(kIncome, kOtherPage, 0, 0, 14, "1,000.00");
  fill(kWorksheetsForm);
  const std::string text = all_lines(form.lines);
  EXPECT_NE(text.find("Entered on line 21b: 1,000.00, which the return uses;"), std::string::npos) << text;
  EXPECT_NE(text.find("this worksheet gives 5,000.00."), std::string::npos);
  EXPECT_NE(text.find("Result: 1,000.00 to Form 1040 line 21b"), std::string::npos);

  // The same amount entered as the worksheet gives: nothing to say.
  ret.set(kIncome, kOtherPage, 0, 0, 14, "5,000.00");
  fill(kWorksheetsForm);
  EXPECT_EQ(all_lines(form.lines).find("Entered on"), std::string::npos);
}

TEST_F(FillWorksheets, ScheduleSEForEachPersonWithTheTax) {
  ret.joint_return();
  ret.set(kIncome, kOtherPage, 0, 0, kBusinessField, "30,000.00");
  fill(kScheduleSEForm);
  ASSERT_TRUE(form_needed(kScheduleSEForm, ret.results));
  EXPECT_EQ(text_at(form.lines, 5, 2, 11), "JOHN PUBLIC");
  EXPECT_EQ(text_at(form.lines, 5, 64, 11), "123-45-6789");
  EXPECT_EQ(ending_at(form.lines, 13, 75, "30,000.00"), "30,000.00");
  EXPECT_EQ(ending_at(form.lines, 35, 75, "4,238.87"), "4,238.87");
  const int one_copy = form.lines.line_count;

  // The spouse's business too: a second copy behind the first, from its
  // name lines on, as a page of its own.
  ret.set(kIncome, kOtherPage, 1, 0, kBusinessField, "10,000.00");
  fill(kScheduleSEForm);
  const int offset = one_copy - 1 - 4;
  EXPECT_EQ(form.lines.line_count, one_copy + one_copy - 1 - 4);
  EXPECT_TRUE(form.lines.is_page_mark(offset + 4));
  EXPECT_EQ(text_at(form.lines, 5, 2, 11), "JOHN PUBLIC");
  EXPECT_EQ(text_at(form.lines, offset + 5, 2, 11), "MARY PUBLIC");
  EXPECT_EQ(text_at(form.lines, offset + 5, 64, 11), "987-65-4321");
  // 10000 × .9235 = 9235; 1145.14 + 267.82
  EXPECT_EQ(ending_at(form.lines, offset + 35, 75, "1,412.96"), "1,412.96");
  EXPECT_EQ(ending_at(form.lines, 35, 75, "4,238.87"), "4,238.87");
  EXPECT_TRUE(form.lines.is_end_mark(form.lines.line_count - 1));

  // The spouse alone: one copy, the spouse's.
  ret.set(kIncome, kOtherPage, 0, 0, kBusinessField, "");
  fill(kScheduleSEForm);
  EXPECT_EQ(form.lines.line_count, one_copy);
  EXPECT_EQ(text_at(form.lines, 5, 2, 11), "MARY PUBLIC");
}

TEST(WorksheetWriter, KeepsRoomForItsClosingLinesWhenTheSlotsRunOut) {
  TemplateBuffer buffer;
  HighlightTable highlights;
  testing::blank_template(kTemplateSlots - 6, buffer);
  WorksheetWriter out(buffer, highlights);
  ASSERT_TRUE(out.begin("TITLE"));
  for (int i = 0; i < 20; ++i) out.line("1", "label", 1.0);
  out.end();
  EXPECT_EQ(buffer.line_count, kTemplateSlots);
  EXPECT_TRUE(buffer.is_end_mark(kTemplateSlots - 1));
  // No room for another section.
  EXPECT_FALSE(out.begin("MORE"));
  EXPECT_TRUE(buffer.is_end_mark(kTemplateSlots - 1));
}

}  // namespace
}  // namespace fiscora::forms
