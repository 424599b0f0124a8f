#include "tax/amount.h"

namespace fiscora::tax {
namespace {

constexpr int kAmountTextBytes = 16;  // 15 characters and a NUL

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_one_of(char c, const char* set) {
  for (; *set != '\0'; ++set) {
    if (c == *set) return true;
  }
  return false;
}

// Text-to-number conversion of the digit string: blanks, an optional sign,
// digits, an optional decimal point and digits; it stops at the first
// character that cannot continue the number. Exponents, hexadecimal forms
// and "inf"/"nan" are not amounts and stop the conversion too, so every
// result is finite. At most 15 digits arrive here, so the digits form an
// exact integer below 2^53 and one correctly rounded division by an exact
// power of ten gives the nearest double to the decimal text.
double convert(const char* s) {
  while (is_blank(*s)) ++s;
  double sign = 1.0;
  if (*s == '+' || *s == '-') {
    if (*s == '-') sign = -1.0;
    ++s;
  }
  long long digits = 0;
  int decimals = 0;
  for (; is_digit(*s); ++s) digits = digits * 10 + (*s - '0');
  if (*s == '.') {
    for (++s; is_digit(*s); ++s) {
      digits = digits * 10 + (*s - '0');
      ++decimals;
    }
  }
  return sign * (static_cast<double>(digits) / kPowersOfTen[decimals]);
}

}  // namespace

double parse_amount(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0.0;
  // The pieces between commas and parentheses, joined: the first piece is
  // delimited by "(," (leading parentheses skipped), every further one by ",)".
  char copy[kAmountTextBytes];
  int length = 0;
  while (length < kAmountTextBytes - 1 && text[length] != '\0') {
    copy[length] = text[length];
    ++length;
  }
  copy[length] = '\0';

  char joined[kAmountTextBytes];
  int out = 0;
  const char* delimiters = "(,";
  int pos = 0;
  while (pos < length) {
    while (pos < length && is_one_of(copy[pos], delimiters)) ++pos;
    if (pos >= length) break;
    while (pos < length && !is_one_of(copy[pos], delimiters)) joined[out++] = copy[pos++];
    ++pos;  // the delimiter that ended the piece is used up
    delimiters = ",)";
  }
  joined[out] = '\0';

  const double sign = text[0] == '(' ? -1.0 : 1.0;
  return sign * convert(joined);
}

int parse_count(const char* text) {
  if (text == nullptr) return 0;
  const char* s = text;
  while (is_blank(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') {
    negative = *s == '-';
    ++s;
  }
  constexpr long kLimit = 1000000000L;
  long n = 0;
  for (; is_digit(*s); ++s) {
    if (n < kLimit) n = n * 10 + (*s - '0');
  }
  if (n > kLimit) n = kLimit;
  return static_cast<int>(negative ? -n : n);
}

}  // namespace fiscora::tax
