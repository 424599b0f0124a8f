/*
 * Checks how typed or printed amount text becomes display text with thousands commas, two decimals
 * and parentheses for negatives, and how the number itself stays in the caller's AmountFormat.
 * Each test owns its state, since one call's last_amount can outlive a later call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "entry/amount_format.h"

namespace fiscora::entry {
namespace {

TEST(AmountFormat, DisplayFormAndLastAmount) {
  // The amount stays unrounded while the text rounds: 999999.996 shows as 1,000,000.00 but is kept
  // as 999999.996. Parentheses follow the unrounded sign, hence (0.00) for -0.001.
  struct Case {
    const char* input;
    const char* text;
    double amount;
  } cases[] = {
      {"", "0.00", 0.0},
      {"0", "0.00", 0.0},
      {"12.5", "12.50", 12.5},
      {"3600", "3,600.00", 3600.0},
      {"999", "999.00", 999.0},
      {"100000", "100,000.00", 100000.0},
      {"105250", "105,250.00", 105250.0},
      {"999999.99", "999,999.99", 999999.99},
      {"999999.996", "1,000,000.00", 999999.996},  // rounds up to a million
      {"12345678", "12,345,678.00", 12345678.0},
      {"123456789012", "123,456,789,012.00", 123456789012.0},
      {"-5", "(5.00)", -5.0},
      {"-1234.567", "(1,234.57)", -1234.567},
      {"-0", "0.00", 0.0},          // minus zero is not below zero
      {"-0.001", "(0.00)", -0.001},  // below zero, rounds to zero
      {"1.2.3", "1.20", 1.2},
      {"5-", "5.00", 5.0},
      {"-", "0.00", 0.0},
      {".5", "0.50", 0.5},
      {"--5", "0.00", 0.0},
      {"1,234", "1.00", 1.0},              // a comma ends the number
      {"    1234.50", "1,234.50", 1234.5},  // as printed with a field width
      {"000000000000042", "42.00", 42.0},
  };
  for (const Case& c : cases) {
    AmountFormat state;
    // Wrapping the result in std::string compares characters; two C string pointers would compare
    // addresses.
    EXPECT_EQ(std::string(format_amount(state, c.input)), c.text) << c.input;
    EXPECT_DOUBLE_EQ(state.last_amount, c.amount) << c.input;
  }
}

TEST(AmountFormat, EscapeGivesNonoAndKeepsTheLastAmount) {
  AmountFormat state;
  format_amount(state, "-7");
  // Escape must leave the -7 from the call before untouched.
  EXPECT_STREQ(format_amount(state, "\x1b"), "nono");
  EXPECT_DOUBLE_EQ(state.last_amount, -7.0);
}

TEST(AmountFormat, HugeOrOddInputStaysInsideTheBuffer) {
  AmountFormat state;
  const std::string huge = "-" + std::string(400, '9');
  EXPECT_STREQ(format_amount(state, huge), kAmountOverflowText);
  // 400 digits exceed the range of a double, so only the sign is checked.
  EXPECT_LT(state.last_amount, 0.0);
  EXPECT_STREQ(format_amount(state, "inf"), "0.00");
  EXPECT_STREQ(format_amount(state, "nan"), "0.00");
  EXPECT_STREQ(format_amount(state, "999999999999999.99"), kAmountOverflowText);
  // Fourteen whole digits in parentheses, 23 characters, must still appear in full.
  EXPECT_STREQ(format_amount(state, "-99999999999999.5"), "(99,999,999,999,999.50)");
}

TEST(AmountFormat, KeepsTheLastAmountWithItsSign) {
  AmountFormat state;
  format_amount(state, "-2");
  EXPECT_STREQ(state.text.data(), "(2.00)");
  EXPECT_DOUBLE_EQ(state.last_amount, -2.0);
}

}  // namespace
}  // namespace fiscora::entry
