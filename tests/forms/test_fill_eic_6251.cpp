// Schedule EIC and Form 6251: the figured lines on the delivered templates,
// each printed line the sum, difference or product of the printed lines
// it comes from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "forms/fill_form_6251.h"
#include "forms/fill_schedule_eic.h"
#include "forms/form_table.h"
#include "forms/placements.h"
#include "tax/amount.h"
#include "tax/earned_income_credit.h"
#include "tests/forms/forms_fixture.h"

namespace fiscora::forms {
namespace {

using testing::trimmed;

// Computes small sample returns, fills the template and reads the text back, so the arithmetic is
// checked on the figures as they appear on paper. compute_and_fill runs the chain: compute the
// return, load the template from the data directory, let the fill-in function write into it;
// printed then turns a column range back into a number. The two PrintedLinesAddUp tests rebuild
// totals from other printed lines and tie the last line to the computed result. The closing test
// goes through load_form instead and searches the text of the Worksheets form.
constexpr int kIncome = 1;
constexpr int kDeductions = 3;
constexpr int kAdjustments = 4;

// The amount printed on template line `line` ending on column 75 (or 76
// in parentheses), as the form shows it.
double printed(const TemplateBuffer& buffer, int line) {
  // Fifteen columns from 62 reach column 76, so the closing parenthesis of a negative amount is
  // read too. A blank field makes find_first_not_of return npos, and erase then empties the
  // string. The sums below hold only if parse_amount takes "(500.00)" as -500.
  std::string text = testing::text_at(buffer, line, 62, 15);
  text.erase(0, text.find_first_not_of(' '));
  return tax::parse_amount(text.c_str());
}
// Both differences are tested, so the order of the arguments does not matter. The half cent
// absorbs the binary error of adding decimal amounts, while a line that is a whole cent off still
// fails.
bool in_cents(double a, double b) { return a - b < 0.005 && b - a < 0.005; }

void load(const char* name, TemplateBuffer& buffer) {
  const std::string path = std::string(FISCORA_SOURCE_DIR) + "/data/" + name;
  // ASSERT_ macros need a function returning void, so the template comes back through the
  // reference. A failure leaves load alone; the caller goes on with its next statement.
  ASSERT_GE(load_template_file(path.c_str(), buffer), 0) << path;
}

// The return computed and the template `file` filled in by `fill_in`.
void compute_and_fill(testing::Return& ret, const char* file, FillIn fill_in, TemplateBuffer& buffer) {
  // The fill-in function is handed ret.results, so compute has to come first. The highlights are
  // needed for the call but dropped afterwards, since these tests look at the text.
  ret.compute();
  HighlightTable highlights;
  load(file, buffer);
  fill_in(*ret.store, ret.results, buffer, highlights);
}

// Part III lines 1 to 14 of Schedule EIC.
constexpr int kEicLine[15] = {0, 35, 38, 39, 42, 43, 46, 48, 51, 52, 54, 57, 60, 61, 63};

// One sample return. An empty interest or premiums string means that field is not set at all.
// young_child adds a child beyond the number in children, so the last case enters three.
struct EicReturn {
  const char* label;
  const char* wages;
  const char* interest;
  const char* premiums;
  bool young_child;
  int children;
};

TEST(FillScheduleEic, PrintedLinesAddUp) {
  const EicReturn returns[] = {
      {"one child, plateau", "10,000.00", "", "", false, 1},
      {"phase-out by AGI, premiums, a child of 1992", "9,000.00", "6,000.00", "250.00", true, 1},
      {"two children at the phase-out start", "11,850.00", "", "900.00", false, 2},
      {"rising part", "3,210.55", "", "90.00", true, 2},
  };
  for (const auto& c : returns) {
    SCOPED_TRACE(c.label);
    testing::Return ret;
    ret.single_taxpayer();
    ret.personal(1, 0, "");
    ret.personal(1, 3, "X");  // head of household
    for (int i = 0; i < c.children; ++i) {
      ret.personal(2, tax::child_first_field(2, i), "CHILD");
      // Four fields after the name, as in ChildrenAndOutcome, where the first child's name is
      // field 2 and this entry is field 6.
      ret.personal(2, tax::child_first_field(2, i) + 4, "12");
      ret.personal(2, tax::child_year_field(2, i), "1984");
    }
    if (c.young_child) {
      // The loop above reaches slots 0 and 1 at most, so slot 3 cannot overwrite one of its
      // children.
      ret.personal(2, tax::child_first_field(2, 3), "BABY");
      ret.personal(2, tax::child_first_field(2, 3) + 4, "3");
      ret.personal(2, tax::child_year_field(2, 3), "1992");
    }
    ret.set(kIncome, 0, 0, 0, 3, c.wages);
    // In the second case this makes 15,000 of income against 9,000 of wages, so a phase-out by AGI
    // gives another figure than one by earnings.
    if (c.interest[0] != '\0') ret.set(kIncome, 1, 0, 0, 2, c.interest);
    if (c.premiums[0] != '\0') ret.set(kAdjustments, tax::kPremiumsPage, 0, 0, tax::kPremiumsField, c.premiums);
    TemplateBuffer buffer;
    compute_and_fill(ret, "SCHEIC92.TMP", fill_schedule_eic, buffer);
    ASSERT_TRUE(needs_schedule_eic(ret.results));
    // Slot 0 stays unused so that an index is the form's own line number.
    double line[15] = {};
    for (int n = 1; n <= 14; ++n) line[n] = printed(buffer, kEicLine[n]);
    EXPECT_DOUBLE_EQ(line[14], ret.results.tax_lines[tax::tax_line::earned_income_credit]);
    // Without this, a schedule printed with zeros throughout would satisfy the minimums and sums
    // below.
    EXPECT_GT(line[14], 0);
    EXPECT_TRUE(in_cents(line[5], std::min(line[2], line[4])));
    EXPECT_TRUE(in_cents(line[9], std::min(line[7], line[8])));
    EXPECT_TRUE(in_cents(line[10], std::min(line[6], line[9])));
    EXPECT_TRUE(in_cents(line[13], std::min(line[11], line[12])));
    EXPECT_TRUE(in_cents(line[14], line[5] + line[10] + line[13]));
    // Compared with the computed count, because c.children leaves out the young child. substr
    // throws when the line ends before column 74, so a missing count fails the test as well.
    EXPECT_EQ(trimmed(buffer, 18).substr(74), std::to_string(ret.results.eic_child_count));
  }
}

TEST(FillScheduleEic, ChildrenAndOutcome) {
  testing::Return ret;
  ret.single_taxpayer();
  ret.personal(1, 0, "");
  ret.personal(1, 3, "X");
  ret.personal(2, 2, "ANN PUBLIC");
  ret.personal(2, 4, "111-22-3333");
  ret.personal(2, 5, "DAUGHTER");
  ret.personal(2, 6, "12");
  ret.personal(2, tax::child_year_field(2, 0), "1970");
  // The "S" comes out as an X in column 36 of Ann's row; Ben has no status entered and his column
  // 36 stays blank.
  ret.personal(2, tax::child_status_field(2, 0), "S");
  ret.personal(3, 0, "BEN PUBLIC");
  ret.personal(3, 4, "10");
  ret.personal(3, tax::child_year_field(3, 0), "1988");
  ret.set(kIncome, 0, 0, 0, 3, "10,000.00");
  TemplateBuffer buffer;
  compute_and_fill(ret, "SCHEIC92.TMP", fill_schedule_eic, buffer);
  // The youngest first: Ben (1988), then Ann (1970, a student of 22).
  EXPECT_EQ(testing::text_at(buffer, 28, 5, 10), "BEN PUBLIC");
  EXPECT_EQ(testing::text_at(buffer, 28, 26, 4), "1988");
  EXPECT_EQ(testing::text_at(buffer, 28, 36, 1), " ");
  EXPECT_EQ(testing::text_at(buffer, 29, 5, 10), "ANN PUBLIC");
  EXPECT_EQ(testing::text_at(buffer, 29, 36, 1), "X");
  EXPECT_EQ(testing::text_at(buffer, 29, 46, 11), "111-22-3333");
  EXPECT_EQ(testing::text_at(buffer, 29, 59, 8), "DAUGHTER");
  EXPECT_EQ(testing::text_at(buffer, 29, 73, 2), "12");
  EXPECT_EQ(trimmed(buffer, 19).substr(14), "the credit of Part III");
  EXPECT_EQ(trimmed(buffer, 5).substr(2, 9), "J. PUBLIC");

  // The children stay as they are, so it is the income that ends the credit: 30,000 is past the
  // limit of 22,370. The template is not filled again, since both checks below work from the
  // results.
  ret.set(kIncome, 0, 0, 0, 3, "30,000.00");
  ret.compute();
  EXPECT_FALSE(needs_schedule_eic(ret.results));
  EXPECT_STREQ(eic_outcome_text(ret.results), "no credit: earned income or AGI of $22,370 or more");
}

// Form 6251 lines 1 to 28 and the exemption worksheet's lines 1 to 6.
constexpr int kAmtLine[29] = {0,  11, 13, 14, 16, 18, 20, 21, 22, 23, 24, 25, 26, 28, 29,
                              30, 34, 36, 40, 41, 42, 44, 50, 52, 53, 54, 56, 58, 61};
// The worksheet is printed on the same template as the form, so one buffer serves both tables.
constexpr int kWorksheetLine[7] = {0, 64, 65, 66, 68, 69, 71};

TEST(FillForm6251, PrintedLinesAddUp) {
  const struct {
    const char* label;
    int status_box;  // Status page field
    const char* wages;
    const char* medical;
    const char* taxes;
    const char* refund;
  } returns[] = {
      {"single, state taxes 100000", 0, "300,000.00", "", "100,000.00", ""},
      {"joint, medical and taxes, exemption phased out in part", 1, "190,000.00", "25,000.00", "60,000.00", "1,234.56"},
      {"separate, odd cents", 2, "150,000.33", "", "45,000.17", ""},
      {"head of household", 3, "140,000.00", "12,345.67", "40,000.00", ""},
  };
  for (const auto& c : returns) {
    SCOPED_TRACE(c.label);
    testing::Return ret;
    ret.single_taxpayer();
    // The clearing has to come before the marking: in the first case status_box is 0, and the
    // other order would erase the X just set.
    ret.personal(1, 0, "");
    ret.personal(1, c.status_box, "X");
    ret.set(kIncome, 0, 0, 0, 3, c.wages);
    ret.set(kIncome, 3, 0, 0, 1, c.refund);
    ret.set(kDeductions, 0, 0, 0, 16, c.medical);
    ret.set(kDeductions, 1, 0, 0, 16, c.taxes);
    TemplateBuffer buffer;
    compute_and_fill(ret, "F625192.TMP", fill_form_6251, buffer);
    ASSERT_TRUE(needs_form_6251(ret.results));
    double l[29] = {};
    double w[7] = {};
    for (int n = 1; n <= 28; ++n) l[n] = printed(buffer, kAmtLine[n]);
    for (int n = 1; n <= 6; ++n) w[n] = printed(buffer, kWorksheetLine[n]);
    double sum = 0;
    for (int n = 1; n <= 14; ++n) sum += l[n];
    EXPECT_TRUE(in_cents(l[15], sum));
    EXPECT_TRUE(in_cents(l[19], l[15] + l[16] + l[17] + l[18]));
    EXPECT_TRUE(in_cents(l[21], l[19] - l[20]));
    EXPECT_TRUE(in_cents(w[2], l[21]));
    EXPECT_TRUE(in_cents(w[4], std::max(w[2] - w[3], 0.0)));
    // 25 % of worksheet line 4, to the cent.
    EXPECT_LE(std::abs(w[5] - w[4] * 0.25), 0.005 + 1e-9);
    EXPECT_TRUE(in_cents(w[6], std::max(w[1] - w[5], 0.0)));
    EXPECT_TRUE(in_cents(l[22], w[6]));
    EXPECT_TRUE(in_cents(l[23], std::max(l[21] - l[22], 0.0)));
    // 24 % of line 23, to the cent.
    EXPECT_LE(std::abs(l[24] - l[23] * 0.24), 0.005 + 1e-9);
    EXPECT_TRUE(in_cents(l[26], l[24] - l[25]));
    EXPECT_TRUE(in_cents(l[28], std::max(l[26] - l[27], 0.0)));
    EXPECT_GT(l[28], 0);
    EXPECT_DOUBLE_EQ(l[28], ret.results.tax_lines[tax::tax_line::minimum_tax]);
    EXPECT_EQ(trimmed(buffer, 5).substr(2, 9), "J. PUBLIC");
  }
}

// A negative amount ends on column 76 instead of 75, which keeps its last digit in the same column
// as that of a positive one.
TEST(FillForm6251, NegativeLinesInParentheses) {
  testing::Return ret;
  ret.single_taxpayer();
  ret.set(kIncome, 0, 0, 0, 3, "300,000.00");
  ret.set(kIncome, 3, 0, 0, 1, "500.00");
  ret.set(kDeductions, 1, 0, 0, 16, "100,000.00");
  TemplateBuffer buffer;
  compute_and_fill(ret, "F625192.TMP", fill_form_6251, buffer);
  // Line 6, the refund, and line 18, the overall limitation .03 x (300500 - 105250).
  EXPECT_EQ(testing::ending_at(buffer, 20, 76, "(500.00)"), "(500.00)");
  // 300,500 is the wages plus the refund of 500. Less 105,250 that leaves 195,250, and three
  // percent of it is 5,857.50.
  EXPECT_EQ(testing::ending_at(buffer, 40, 76, "(5,857.50)"), "(5,857.50)");
}

}  // namespace
}  // namespace fiscora::forms

namespace fiscora::forms {
namespace {

// Computes on each call, so a test can change an entry and simply ask again. The load is checked
// with EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// load the text searches that follow show the damage.
std::string worksheets_text(testing::Return& ret) {
  ret.compute();
  FilledForm form;
  const std::string dir = std::string(FISCORA_SOURCE_DIR) + "/data";
  EXPECT_EQ(load_form(kWorksheetsForm, dir.c_str(), *ret.store, ret.results, form), 0);
  std::string text;
  for (int l = 0; l < form.lines.line_count; ++l) text += std::string(form.lines.line(l)) + "\n";
  return text;
}

// Lines 56 and 48 entered: the amounts entered stand, and the Worksheets
// form names both where they differ from Schedule EIC and Form 6251.
TEST(WorksheetsOfLines48And56, EnteredAmountsThatDifferAreNamed) {
  testing::Return eic;
  eic.single_taxpayer();
  eic.personal(1, 0, "");
  eic.personal(1, 3, "X");
  eic.personal(2, tax::child_first_field(2, 0), "KIM");
  eic.personal(2, tax::child_first_field(2, 0) + 4, "12");
  eic.personal(2, tax::child_year_field(2, 0), "1980");
  eic.set(kIncome, 0, 0, 0, 3, "10,000.00");
  // The entry differs from the 1,324.00 the worksheet reaches, so the text shows which of the two
  // amounts stands in which place.
  eic.set(kAdjustments, tax::kPremiumsPage, 0, 0, tax::kEarnedIncomeCreditField, "1,000.00");
  std::string text = worksheets_text(eic);
  EXPECT_TRUE(form_needed(kScheduleEICForm, eic.results));
  EXPECT_NE(text.find("WORKSHEET: EARNED INCOME CREDIT"), std::string::npos) << text;
  EXPECT_NE(text.find("Qualifying children: 1"), std::string::npos);
  EXPECT_NE(text.find("Result: 1,000.00 to Form 1040 line 56"), std::string::npos);
  EXPECT_NE(text.find("Entered on line 56: 1,000.00, which the return uses;"), std::string::npos);
  EXPECT_NE(text.find("this worksheet gives 1,324.00."), std::string::npos);

  testing::Return amt;
  amt.single_taxpayer();
  amt.set(kIncome, 0, 0, 0, 3, "300,000.00");
  amt.set(kDeductions, 1, 0, 0, 16, "100,000.00");
  amt.set(kAdjustments, 2, 0, 0, 1, "12,000.00");
  text = worksheets_text(amt);
  EXPECT_NE(text.find("Result: 12,000.00 to Form 1040 line 48"), std::string::npos) << text;
  EXPECT_NE(text.find("this worksheet gives 12,534.32."), std::string::npos);
  EXPECT_NE(text.find("Worksheets used by this return: Form 6251"), std::string::npos);
  // Entered as the worksheet gives it: nothing to say.
  amt.set(kAdjustments, 2, 0, 0, 1, "12,534.32");
  EXPECT_EQ(worksheets_text(amt).find("Entered on"), std::string::npos);
  // Entered 0: no minimum tax on the return, no Form 6251, but the
  // worksheet still shows what it gives.
  amt.set(kAdjustments, 2, 0, 0, 1, "0.00");
  text = worksheets_text(amt);
  EXPECT_FALSE(form_needed(kForm6251Form, amt.results));
  // A zero typed in still counts as an entry the return uses, so it is reported just as 12,000.00
  // was.
  EXPECT_NE(text.find("Entered on line 48: 0.00, which the return uses;"), std::string::npos);
}

}  // namespace
}  // namespace fiscora::forms
