#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The reading the parser must agree with, done the plain way: split with
// the C tokenizer ("(," for the first piece, ",)" after it), join the
// pieces and convert with strtod.
double reference_amount(const char* text) {
  if (text[0] == '\0') return 0;
  char copy[16] = {};
  std::strncpy(copy, text, 15);
  char joined[16] = {};
  for (char* piece = std::strtok(copy, "(,"); piece != nullptr; piece = std::strtok(nullptr, ",)")) {
    std::strcat(joined, piece);
  }
  const double value = std::strtod(joined, nullptr);
  return text[0] == '(' ? -value : value;
}

TEST(ParseAmount, AgreesWithTokenizerAndStrtod) {
  // Every text of up to five characters over the characters that amount
  // texts are made of, and longer ones from a fixed pseudo-random sequence.
  const char alphabet[] = "0123456789.,()- ";
  const int letters = static_cast<int>(sizeof alphabet - 1);
  char text[20];
  auto check = [](const char* t) {
    const double expected = reference_amount(t);
    const double got = parse_amount(t);
    EXPECT_TRUE(got == expected && std::signbit(got) == std::signbit(expected))
        << '"' << t << "\" gives " << got << ", expected " << expected;
    return got == expected && std::signbit(got) == std::signbit(expected);
  };
  for (int length = 1; length <= 5; ++length) {
    int total = 1;
    for (int i = 0; i < length; ++i) total *= letters;
    for (int n = 0; n < total; ++n) {
      int k = n;
      for (int i = 0; i < length; ++i, k /= letters) text[i] = alphabet[k % letters];
      text[length] = '\0';
      if (!check(text)) return;
    }
  }
  // Display forms and near misses of them.
  for (long long cents = 0; cents < 2000000000000LL; cents = cents * 3 + 7) {
    char plain[24];
    std::snprintf(plain, sizeof plain, "%lld", cents / 100);
    std::string grouped;
    const int digits = static_cast<int>(std::strlen(plain));
    for (int i = 0; i < digits; ++i) {
      if (i > 0 && (digits - i) % 3 == 0) grouped += ',';
      grouped += plain[i];
    }
    char decimals[8];
    std::snprintf(decimals, sizeof decimals, ".%02lld", cents % 100);
    const std::string shown = grouped + decimals;
    const std::string variants[] = {shown, "(" + shown + ")", "(" + shown, shown + ")", "," + shown,
                                    shown.substr(1), shown.substr(0, shown.size() - 1), shown + "0",
                                    "-" + shown, "(-" + shown + ")"};
    for (const std::string& v : variants) {
      if (!check(v.c_str())) return;
    }
  }
  unsigned seed = 12345;
  for (int n = 0; n < 200000; ++n) {
    const int length = 6 + n % 13;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Mostly digits and commas, so that long numbers arise.
      const unsigned r = (seed >> 16) % 40;
      text[i] = r < 24 ? alphabet[r % 10] : alphabet[r % letters];
    }
    text[length] = '\0';
    if (!check(text)) return;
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
