#include <string>

#include "entry/field_rules.h"
#include "entry_fixture.h"

namespace fiscora::entry {
namespace {

using testing::EntryFixture;

struct FieldRulesTest : EntryFixture {
  void SetUp() override {
    EntryFixture::SetUp();
    load_delivered_files();
  }
  // Sets a value and shows it at its place, as the editor would.
  void enter(const PageCopy& page, int f, const char* text) {
    page.set(f, text);
    put_value(tk, page, f, text);
  }
  std::string shown(const PageCopy& page, int f, int length) {
    return screen_text(7 + page.row(f), 5 + page.col(f), length);
  }
  AmountFormat format;
  void apply(const PageCopy& page, int d) { field_rules(tk, page, results, d, format); }
  // Whole dollars below a million in display form: 128000 gives "128,000.00".
  static std::string amount_with_commas(int dollars) {
    const std::string cents = ".00";
    if (dollars < 1000) return std::to_string(dollars) + cents;
    const std::string low = std::to_string(dollars % 1000);
    return std::to_string(dollars / 1000) + "," + std::string(3 - low.size(), '0') + low + cents;
  }
};

TEST_F(FieldRulesTest, CampaignFundBoxesExcludeEachOtherPerPerson) {
  const PageCopy label = copy_of(0, 0);
  enter(label, 14, "X");
  enter(label, 15, "X");
  enter(label, 12, "");
  apply(label, 12);
  EXPECT_EQ(label.value(14), "X");
  enter(label, 12, "X");
  apply(label, 12);
  EXPECT_EQ(label.value(14), "");
  EXPECT_EQ(shown(label, 14, 1), " ");
  EXPECT_EQ(label.value(15), "X");  // the spouse's pair is not touched
  enter(label, 15, "X");
  enter(label, 13, "X");
  apply(label, 15);
  EXPECT_EQ(label.value(13), "");
}

TEST_F(FieldRulesTest, OneFilingStatusAndItsEntryOnlyWithItsBox) {
  const PageCopy status = copy_of(0, 1);
  const auto fill = [&] {
    for (int f : {0, 1, 2, 3, 5}) enter(status, f, "X");
    enter(status, 4, "Jamie");
    enter(status, 6, "1991");
  };
  fill();
  apply(status, 1);
  for (int f : {0, 2, 3, 4, 5, 6}) EXPECT_EQ(status.value(f), "") << f;
  EXPECT_EQ(status.value(1), "X");
  EXPECT_EQ(shown(status, 4, 40), std::string(40, ' '));
  EXPECT_EQ(shown(status, 6, 4), "    ");

  // The name stays only while box 4 is checked; checking the box again removes it.
  enter(status, 4, "Jamie");
  apply(status, 4);
  EXPECT_EQ(status.value(4), "");
  enter(status, 3, "X");
  enter(status, 4, "Jamie");
  apply(status, 4);
  EXPECT_EQ(status.value(4), "Jamie");
  apply(status, 3);
  EXPECT_EQ(status.value(4), "");
  EXPECT_EQ(status.value(3), "X");

  // A name that is the single letter X counts as a checked box.
  fill();
  enter(status, 4, "X");
  apply(status, 4);
  for (int f : {0, 1, 2, 3, 5, 6}) EXPECT_EQ(status.value(f), "") << f;
  // The line 33 boxes are not filing statuses.
  enter(status, 7, "X");
  apply(status, 7);
  EXPECT_EQ(status.value(4), "X");
}

TEST_F(FieldRulesTest, ExemptionBoxesFollowFilingStatusAndDependencyMark) {
  const PageCopy exemptions = copy_of(0, 2);
  struct Case {
    int filing_status;
    bool dependent;
    const char* yourself;
    const char* spouse;
  } cases[] = {{1, false, "X", ""}, {3, false, "X", "X"}, {2, true, "", "X"}, {4, true, "", ""}};
  for (const Case& c : cases) {
    results.filing_status = static_cast<int16_t>(c.filing_status);
    tax::set_mark(results.line33_marks[tax::line33::dependent], c.dependent);
    enter(exemptions, 0, "X");
    enter(exemptions, 1, "X");
    apply(exemptions, 5);
    EXPECT_EQ(exemptions.value(0), c.yourself) << c.filing_status;
    EXPECT_EQ(exemptions.value(1), c.spouse) << c.filing_status;
    EXPECT_EQ(shown(exemptions, 1, 1), *c.spouse ? "X" : " ");
  }
}

TEST_F(FieldRulesTest, DeductionListsKeepTheirTotalInTheLastField) {
  const PageCopy medical = copy_of(3, 0);
  enter(medical, 1, "1.00");
  enter(medical, 3, "2.50");
  apply(medical, 3);
  EXPECT_EQ(medical.value(16), "3.50");
  EXPECT_EQ(shown(medical, 16, 12), "       3.50 ");  // last digit in the field's eleventh column
  enter(medical, 5, "1,234.00");
  enter(medical, 7, "(9.00)");  // not a Deductions amount: counts 0
  enter(medical, 0, "Dr. Cole");
  apply(medical, 0);  // a name does not recompute
  EXPECT_EQ(medical.value(16), "3.50");
  apply(medical, 5);
  EXPECT_EQ(medical.value(16), "1,237.50");

  const PageCopy carryover = copy_of(3, 7);
  enter(carryover, 1, "5.00");
  enter(carryover, 12, "100.00");
  apply(carryover, 12);
  EXPECT_EQ(carryover.value(13), "");
  apply(carryover, 1);
  EXPECT_EQ(carryover.value(13), "5.00");

  for (int page : {5, 8}) {
    const PageCopy no_total = copy_of(3, page);
    const int last = no_total.field_count() - 1;
    enter(no_total, 0, "7.00");
    enter(no_total, last, "1.00");
    apply(no_total, 0);
    EXPECT_EQ(no_total.value(last), "1.00") << page;
  }
}

// Every page that keeps a total, every amount field of its range filled
// with a different power of two thousands: a field left out or counted
// twice shows in the sum. On page 7 the carryover (field 12) is not part of
// the total.
TEST_F(FieldRulesTest, PageTotalIsTheSumOfEveryAmountRow) {
  struct Case {
    int page;
    int amount_fields;  // in the range, the total excluded
    int total_field;
    const char* total;
  };
  const Case cases[] = {
      {0, 8, 16, "255,000.00"},  {1, 8, 16, "255,000.00"}, {2, 8, 16, "255,000.00"},
      {3, 8, 16, "255,000.00"},  {4, 8, 16, "255,000.00"}, {6, 8, 16, "255,000.00"},
      {7, 7, 13, "63,000.00"},   {9, 8, 16, "255,000.00"}, {10, 8, 16, "255,000.00"},
      {11, 8, 16, "255,000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const PageCopy list = copy_of(3, c.page);
    ASSERT_EQ(list.field_count() - 1, c.total_field);
    int filled = 0;
    for (int f = list.first(); f <= list.last(); ++f) {
      if (list.type(f) != store::kAmount || f == c.total_field) continue;
      const std::string amount = f == 12 && c.page == 7 ? "500,000.00" : amount_with_commas(1000 << (f / 2));
      enter(list, f, amount.c_str());
      apply(list, f);
      ++filled;
    }
    EXPECT_EQ(filled, c.amount_fields);
    EXPECT_EQ(list.value(c.total_field), c.total);
    const std::string total = c.total;
    EXPECT_EQ(shown(list, c.total_field, 12), std::string(11 - total.size(), ' ') + total + " ");
  }
}

TEST_F(FieldRulesTest, OtherSectionsAndFieldsAreLeftAlone) {
  const PageCopy wages = copy_of(1, 0);
  enter(wages, 2, "1.00");
  enter(wages, 3, "2.00");
  apply(wages, 2);
  apply(wages, 29);
  apply(wages, -1);
  EXPECT_EQ(wages.value(10), "");
}

}  // namespace
}  // namespace fiscora::entry
