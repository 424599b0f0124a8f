/*
 * Converts between amounts and their display text. format_amount reads its input with
 * leading_number, has print_two_decimals print the magnitude, then copies those digits into the
 * caller's AmountFormat with commas and parentheses added. Input that begins with Escape, or a
 * magnitude that is too large, gets a fixed text instead.
 */
#include "entry/amount_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace fiscora::entry {

namespace {

constexpr double kLargestShown = 1e15;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void set_text(AmountFormat& state, const char* text) {
  const size_t n = std::min(std::strlen(text), state.text.size() - 1);
  std::memcpy(state.text.data(), text, n);
  state.text[n] = '\0';
}

}  // namespace

double leading_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  // The sign is read by hand because from_chars accepts no leading plus.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only digits and a decimal point may start the number itself; the
  // conversion below would otherwise also take a second sign, "inf" or "nan".
  if (i >= text.size() || !(is_digit(text[i]) || text[i] == '.')) return negative ? -0.0 : 0.0;
  double value = 0.0;
  // Conversion ends at the first character that cannot continue the number: "12,345.67" gives 12,
  // and the fixed format ends "1e5" at 1.
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large when a digit before the decimal point is not 0; else too small.
    value = 0.0;
    for (size_t k = i; k < text.size() && is_digit(text[k]); ++k)
      if (text[k] != '0') value = HUGE_VAL;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

const char* print_two_decimals(double value, std::array<char, kAmountTextBytes>& out) {
  if (!std::isfinite(value) || std::fabs(value) >= kLargestShown) value = 0.0;
  const auto [end, ec] = std::to_chars(out.data(), out.data() + out.size() - 1, value, std::chars_format::fixed, 2);
  if (ec != std::errc()) {
    std::memcpy(out.data(), "0.00", 5);
    return out.data();
  }
  *end = '\0';
  return out.data();
}

const char* format_amount(AmountFormat& state, std::string_view input) {
  // Returns before last_amount is set, so it still holds the previous call's number.
  if (!input.empty() && input[0] == '\x1b') {
    set_text(state, kEscapedAmountText);
    return state.text.data();
  }
  const double value = leading_number(input);
  state.last_amount = value;
  const double magnitude = std::fabs(value);
  // The infinity that leading_number gives for huge input ends here too, already recorded in
  // last_amount.
  if (!(magnitude < kLargestShown)) {
    set_text(state, kAmountOverflowText);
    return state.text.data();
  }

  // The magnitude with two decimals, then the commas.
  std::array<char, kAmountTextBytes> digits{};
  const char* plain = print_two_decimals(magnitude, digits);
  const size_t plain_length = std::strlen(plain);
  const size_t integer_digits = plain_length - 3;  // everything before ".dd"

  char* out = state.text.data();
  size_t n = 0;
  const bool negative = value < 0.0;
  if (negative) out[n++] = '(';
  for (size_t i = 0; i < integer_digits; ++i) {
    // A comma precedes a digit when the digits left are a multiple of three: for 3600.00
    // integer_digits is 4, so at i = 1 three are left and the text becomes 3,600.00.
    if (i > 0 && (integer_digits - i) % 3 == 0) out[n++] = ',';
    out[n++] = plain[i];
  }
  for (size_t i = integer_digits; i < plain_length; ++i) out[n++] = plain[i];
  if (negative) out[n++] = ')';
  out[n] = '\0';
  return out;
}

}  // namespace fiscora::entry
