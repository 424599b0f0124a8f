#include "tax/amount.h"

#include <cstdint>
#include <cstring>

namespace fiscora::tax {
namespace {

// Amount texts are read up to this many characters.
constexpr size_t kAmountTextChars = 15;

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool digit_at(const char* text, size_t i, unsigned& d) {
  d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
  return d < 10;
}

uint32_t load32(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The display form, which the field input stores and the amount display
// format writes: an optional "(", one to three digits, groups of a comma
// and three digits, ".", two decimals, and ")" when the "(" is there. For
// these texts the general reading below gives the same value: the digits as
// one integer number of cents, divided by 100. Reads at most `size`
// characters; returns false for any other text.
bool parse_display_form(const char* text, size_t size, double& value) {
  const bool negative = text[0] == '(';
  size_t i = negative ? 1 : 0;
  unsigned d = 0;
  if (i >= size || !digit_at(text, i, d)) return false;
  int64_t cents = d;
  ++i;
  if (i < size && digit_at(text, i, d)) {
    cents = cents * 10 + d;
    ++i;
    if (i < size && digit_at(text, i, d)) {
      cents = cents * 10 + d;
      ++i;
    }
  }
  while (i + 4 <= size && text[i] == ',') {
    // The comma and three digits, tested together: after the exclusive or
    // each byte must be 0 (the comma) or a digit value 0 to 9.
    const uint32_t g = load32(text + i) ^ 0x3030302Cu;
    if (((g | (g + 0x06060600u)) & 0xF0F0F0FFu) != 0) return false;
    // Bytes 1 to 3 are digit values now: pairs first (byte 1 becomes ten
    // times itself plus byte 2), then the third digit.
    const uint32_t pairs = (g >> 8) * 10 + (g >> 16);
    cents = cents * 1000 + (pairs & 0xFFu) * 10 + (g >> 24);
    i += 4;
  }
  // Mostly the slot has room for ".", the decimals and one more character,
  // which must end the text or be the ")": all four tested together.
  if (i + 4 <= size) {
    const uint32_t g = load32(text + i) ^ (negative ? 0x2930302Eu : 0x0030302Eu);
    if (((g | (g + 0x00060600u)) & 0xFFF0F0FFu) != 0) return false;
    cents = cents * 100 + ((g >> 8) & 0xFu) * 10 + ((g >> 16) & 0xFu);
    if (negative && i + 4 < size && text[i + 4] != '\0') return false;
    const double magnitude = static_cast<double>(cents) / 100.0;
    value = negative ? -magnitude : magnitude;
    return true;
  }
  unsigned tens = 0;
  unsigned ones = 0;
  if (i + 3 > size || text[i] != '.' || !digit_at(text, i + 1, tens) || !digit_at(text, i + 2, ones)) return false;
  cents = cents * 100 + tens * 10 + ones;
  i += 3;
  if (negative) {
    if (i >= size || text[i] != ')') return false;
    ++i;
  }
  if (i < size && text[i] != '\0') return false;
  const double magnitude = static_cast<double>(cents) / 100.0;
  value = negative ? -magnitude : magnitude;
  return true;
}

// The general reading. The text is split into pieces at commas and
// parentheses and the pieces are joined: the first piece is delimited by
// "(" and "," (so leading parentheses are skipped), every further piece by
// "," and ")". The joined text is converted as a number: blanks, an
// optional sign, digits, an optional decimal point and digits, up to the
// first character that cannot continue the number (a sign without digits
// converts nothing). Both happen in one pass over the text. A text that
// begins with "(" is negated.
//
// Exponents, hexadecimal forms and "inf"/"nan" are not amounts and end the
// number like any other character, so every result is finite. At most 15
// digits are read, so they form an exact integer below 2^53, and one
// correctly rounded division by an exact power of ten gives the nearest
// double to the decimal text.
[[gnu::noinline]] double parse_general(const char* text, size_t size) {
  enum Piece { kBeforeFirst, kInFirst, kLater } piece = kBeforeFirst;
  enum Number { kLeading, kAfterSign, kInteger, kFraction } number = kLeading;
  double sign = 1.0;
  long long digits = 0;
  int decimals = 0;
  bool any_digit = false;
  for (size_t i = 0; i < size && text[i] != '\0'; ++i) {
    const char c = text[i];
    // Splitting: drop the delimiters.
    if (piece == kLater) {
      if (c == ',' || c == ')') continue;
    } else if (c == '(' || c == ',') {
      if (piece == kInFirst) piece = kLater;
      continue;
    } else {
      piece = kInFirst;
    }
    // Converting the joined text.
    if (is_digit(c)) {
      any_digit = true;
      if (number == kFraction) ++decimals;
      if (number != kFraction) number = kInteger;
      digits = digits * 10 + (c - '0');
    } else if (c == '.' && number != kFraction) {
      number = kFraction;
    } else if (number == kLeading && is_blank(c)) {
      continue;
    } else if (number == kLeading && (c == '+' || c == '-')) {
      if (c == '-') sign = -1.0;
      number = kAfterSign;
    } else {
      break;
    }
  }
  if (!any_digit) sign = 1.0;  // nothing was converted
  const double value = sign * (static_cast<double>(digits) / kPowersOfTen[decimals]);
  return text[0] == '(' ? -value : value;
}

}  // namespace

double parse_nonempty_amount(const char* text, size_t size) {
  if (size > kAmountTextChars) size = kAmountTextChars;
  double displayed = 0.0;
  if (parse_display_form(text, size, displayed)) return displayed;
  return parse_general(text, size);
}

double parse_amount(const char* text, size_t size) {
  if (text == nullptr || size == 0 || text[0] == '\0') return 0.0;
  return parse_nonempty_amount(text, size);
}

// The word reads above may look at up to three characters past a NUL
// within `size`; a NUL-terminated text is measured first so that they stay
// inside it.
double parse_amount(const char* text) {
  return text == nullptr ? 0.0 : parse_amount(text, strnlen(text, kAmountTextChars));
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
