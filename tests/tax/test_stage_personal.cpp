#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tax/compute_section.h"
#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

using testing::Return;

TEST(PersonalStage, SocialSecurityNumbersStartAs99AndAreCopied) {
  Return r;
  EXPECT_STREQ(r.results->taxpayer_ssn.data(), "99");
  EXPECT_STREQ(r.results->spouse_ssn.data(), "99");
  r.personal(0, 3, "123-45-6789");
  r.run_to(0);
  EXPECT_STREQ(r.results->taxpayer_ssn.data(), "123-45-6789");
  EXPECT_STREQ(r.results->spouse_ssn.data(), "");  // copied whole, also when empty
}

TEST(PersonalStage, FilingStatusFromTheLastMarkedBox) {
  const struct {
    std::vector<int> marked_fields;  // fields of the Status page holding "X"
    int16_t expected;
  } cases[] = {
      {{}, 0},        {{0}, 1},    {{1}, 2},       {{2}, 3},    {{3}, 4}, {{5}, 5},
      {{1, 2}, 3},    {{0, 5}, 5}, {{0, 1, 2, 3}, 4},
      {{4}, 0},       // field 4 is the name entry, not a status box
  };
  for (const auto& c : cases) {
    Return r;
    for (const int f : c.marked_fields) r.personal(1, f, "X");
    r.run_to(0);
    EXPECT_EQ(r.results->filing_status, c.expected) << "first field " << (c.marked_fields.empty() ? -1 : c.marked_fields[0]);
  }
  // Only exactly "X" marks a box.
  Return r;
  r.personal(1, 0, "x");
  r.personal(1, 1, "XX");
  r.run_to(0);
  EXPECT_EQ(r.results->filing_status, 0);
}

TEST(PersonalStage, AgeAndBlindBoxes) {
  const struct {
    std::vector<int> status_fields;
    std::vector<int> line33_fields;  // 7 to 10
    int16_t expected;
  } cases[] = {
      {{0}, {7, 8}, 2},
      {{0}, {7, 8, 9, 10}, 2},     // single: the spouse's boxes never count
      {{1}, {7, 9, 10}, 3},
      {{2}, {9, 10}, 0},           // separate without the joint box
      {{1, 2}, {7, 8, 9, 10}, 4},  // status 3, but the joint box is marked
      {{1, 3}, {9}, 0},            // status 4
      {{1}, {11, 12}, 0},          // lines 33b and 33c are not counted
  };
  for (const auto& c : cases) {
    Return r;
    for (const int f : c.status_fields) r.personal(1, f, "X");
    for (const int f : c.line33_fields) r.personal(1, f, "X");
    r.run_to(0);
    EXPECT_EQ(r.results->age_blind_box_count, c.expected) << "case with " << c.line33_fields.size() << " boxes";
  }
}

TEST(PersonalStage, Line33MarksAreCopiedInOrder) {
  Return r;
  r.status(1);
  r.personal(1, 8, "X");
  r.personal(1, 11, "X");
  r.personal(1, 12, "X");
  r.run_to(0);
  const char* expected[] = {"", "X", "", "", "X", "X"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(r.results->line33_marks[i].data(), expected[i]) << i;
}

TEST(PersonalStage, ExemptionBoxes) {
  const struct {
    int status;
    bool yourself;
    bool spouse;
    int16_t expected;
  } cases[] = {{1, true, false, 1}, {2, true, true, 2}, {4, true, true, 1}, {3, false, true, 1},
               {3, true, true, 2},  {2, false, true, 1}, {5, true, true, 1}};
  for (const auto& c : cases) {
    Return r;
    r.status(c.status);
    if (c.yourself) r.personal(2, 0, "X");
    if (c.spouse) r.personal(2, 1, "X");
    r.run_to(0);
    EXPECT_EQ(r.results->exemption_counts[exemption::boxes], c.expected) << "status " << c.status;
    EXPECT_EQ(r.results->exemption_counts[exemption::total], c.expected) << "status " << c.status;
  }
}

TEST(PersonalStage, SeparateReturnClaimingTheSpouse) {
  // Status 3 with box 6b claims a spouse with no income who is nobody's
  // dependent: the spouse's exemption counts, and so do the spouse's line
  // 33a boxes. Wages 20,000; line 34 the standard deduction, line 36 the
  // exemption amount.
  const struct {
    bool box_6b;
    std::vector<int> line33_fields;  // 7 you 65, 8 you blind, 9 spouse 65, 10 spouse blind
    const char* wages;
    int16_t exemptions;  // line 6e
    int16_t boxes;       // line 33a
    double line34;
    double line36;
  } cases[] = {
      {true, {}, "20,000.00", 2, 0, 3000, 4600},
      {false, {}, "20,000.00", 1, 0, 3000, 2300},
      {true, {9, 10}, "20,000.00", 2, 2, 4400, 4600},
      {false, {9, 10}, "20,000.00", 1, 0, 3000, 2300},  // no claim for the spouse: the boxes do not count
      {true, {7, 8, 9, 10}, "20,000.00", 2, 4, 5800, 4600},
      // Phase-out as for any exemption: 21,050 over 78,950 is 17 steps of 1,250.
      {true, {}, "100,000.00", 2, 0, 3000, 4600 * (1 - 17 * 0.02)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("6b ") + (c.box_6b ? "X" : "-") + ", boxes " + std::to_string(c.line33_fields.size()) +
                 ", wages " + c.wages);
    Return r;
    r.status(3);
    r.personal(2, 0, "X");
    if (c.box_6b) r.personal(2, 1, "X");
    for (const int f : c.line33_fields) r.personal(1, f, "X");
    r.set(1, 0, 0, 0, 3, c.wages);
    r.run_to(4);
    EXPECT_EQ(r.results->exemption_counts[exemption::boxes], c.exemptions);
    EXPECT_EQ(r.results->exemption_counts[exemption::total], c.exemptions);
    EXPECT_EQ(r.results->age_blind_box_count, c.boxes);
    EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::deduction], c.line34);
    EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::exemptions], c.line36);
  }
}

TEST(PersonalStage, Box6aDoesNotCountWhenYouCanBeClaimedAsADependent) {
  // The editor clears box 6a when line 33b is checked; a file written by
  // hand or by an earlier version can still hold both.
  const struct {
    int status;
    bool line_33b;
    bool spouse_box;
    int16_t expected;
  } cases[] = {{1, true, false, 0}, {1, false, false, 1}, {2, true, true, 1}, {3, true, true, 1}, {4, true, false, 0}};
  for (const auto& c : cases) {
    Return r;
    r.status(c.status);
    r.personal(2, 0, "X");
    if (c.spouse_box) r.personal(2, 1, "X");
    if (c.line_33b) r.personal(1, 11, "X");
    r.set(1, 0, 0, 0, 3, "5,000.00");
    r.run_to(4);
    EXPECT_EQ(r.results->exemption_counts[exemption::boxes], c.expected) << "status " << c.status;
    EXPECT_EQ(r.results->exemption_counts[exemption::total], c.expected) << "status " << c.status;
    EXPECT_DOUBLE_EQ(r.results->tax_lines[tax_line::exemptions], 2300.0 * c.expected) << "status " << c.status;
  }
}

TEST(PersonalStage, DependentRows) {
  Return r;
  r.status(1);
  r.personal(2, 2, "Ann");        // page 2 row 1: lived with you
  r.personal(2, 6, "12");
  r.personal(2, 7, "Bob");        // page 2 row 2: empty months
  r.personal(2, 16, "6");         // page 2 row 4: months without a name
  r.personal(3, 0, "Cid");        // page 3 row 1: 0 months
  r.personal(3, 4, "0");
  r.personal(3, 15, "Dee");       // page 3 row 4
  r.personal(3, 19, "3 months");
  r.personal(4, 0, "Eve");        // page 4: other dependents whatever the months
  r.personal(4, 4, "12");
  r.personal(4, 5, "Fay");
  r.run_to(0);
  const auto& counts = r.results->exemption_counts;
  EXPECT_EQ(counts[exemption::boxes], 0);
  EXPECT_EQ(counts[exemption::children_at_home], 2);
  EXPECT_EQ(counts[exemption::children_elsewhere], 2);
  EXPECT_EQ(counts[exemption::other_dependents], 2);
  EXPECT_EQ(counts[exemption::total], 6);
}

TEST(PersonalStage, AtMostFourteenExemptions) {
  Return r;
  r.status(2);
  r.personal(2, 0, "X");
  r.personal(2, 1, "X");
  for (int row = 0; row < 4; ++row) {
    r.personal(2, 2 + 5 * row, "Name");
    r.personal(3, 5 * row, "Name");
    r.personal(4, 5 * row, "Name");
  }
  r.run_to(0);
  EXPECT_EQ(r.results->exemption_counts[exemption::total], 14);
  // Running the stage again gives the same counts.
  r.run_to(0);
  EXPECT_EQ(r.results->exemption_counts[exemption::total], 14);
}

TEST(ComputeSection, SectionOutsideTheStagesDoesNothing) {
  Return r;
  r.personal(0, 3, "123-45-6789");
  EXPECT_EQ(compute_section(5, *r.store, *r.results), -1);
  EXPECT_EQ(compute_section(-1, *r.store, *r.results), -1);
  EXPECT_STREQ(r.results->taxpayer_ssn.data(), "99");
  EXPECT_EQ(compute_section(0, *r.store, *r.results), 0);
}

TEST(ComputeSection, AStoreWithoutDefinitionsReadsAsEmpty) {
  auto store = std::make_unique<store::FieldStore>();
  auto results = std::make_unique<ComputationResults>();
  compute_all(*store, *results);
  EXPECT_EQ(results->filing_status, 0);
  EXPECT_EQ(results->tax_lines[tax_line::total_tax], 0);
}

}  // namespace
}  // namespace fiscora::tax
