#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tax/amount.h"

namespace fiscora::tax {
namespace {

struct AmountCase {
  const char* text;
  double expected;
};

TEST(ParseAmount, ReadsTypedAndDisplayedAmounts) {
  const AmountCase cases[] = {
      {"", 0},
      {"60.5", 60.5},
      {"3,600.00", 3600},
      {"(3,600.00)", -3600},
      {"-75", -75},
      {"0.00", 0},
      {"0.05", 0.05},
      {"(12)", -12},
      {"12)", 12},          // only a leading parenthesis makes it negative
      {"1,000,000", 1000000},
      {"1,000,000.00", 1000000},
      {"1,2,3", 123},       // commas anywhere are ignored
      {"(-5)", 5},          // the minus sign and the parentheses both apply
      {"   ", 0},
      {"  42.10", 42.1},    // leading blanks are skipped
      {"-", 0},
      {"abc", 0},
      {".", 0},
      {".75", 0.75},
      {"12.3.4", 12.3},     // conversion stops where the number cannot go on
      {"12abc", 12},
      {"1e5", 1},           // exponents are not amounts
      {"inf", 0},
      {"nan", 0},
      {",,,", 0},
      {"(((", 0},
      {"123,456,789.01", 123456789.01},
      {"1234567890123456789", 123456789012345.0},  // only 15 characters are read
      {"-0.01", -0.01},
  };
  for (const AmountCase& c : cases) {
    EXPECT_DOUBLE_EQ(parse_amount(c.text), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(parse_amount(nullptr), 0.0);
}

TEST(ParseAmount, DisplayedCentsParseToTheNearestDouble) {
  // The display form of every cent value parses to the same double as the
  // plain decimal literal would.
  char text[32];
  for (int cents = 0; cents < 100000; cents += 7) {
    std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
    EXPECT_EQ(parse_amount(text), std::strtod(text, nullptr)) << text;
  }
}

TEST(ParseCount, ReadsLeadingDigits) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"", 0}, {"12", 12}, {" 7 months", 7}, {"x3", 0}, {"-3", -3}, {"99999999999999", 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(parse_count(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace fiscora::tax
