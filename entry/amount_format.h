// The display form of amounts: two decimals, a comma between groups of
// three integer digits, negatives in parentheses ("3,600.00", "(5.00)").
// Every typed amount, every page total and every amount the return forms
// write goes through it. Besides the text it records the number it read,
// which the field input and the section editor test right after an entry.
#pragma once

#include <array>
#include <string_view>

namespace fiscora::entry {

// Room for fifteen integer digits with their commas, two decimals and the
// parentheses.
inline constexpr int kAmountTextBytes = 32;
// The text for an input that begins with Escape.
inline constexpr const char* kEscapedAmountText = "nono";
// The text for magnitudes the display form does not cover (10^15 or more;
// amounts are below 10^6 when entered and stay far below this when summed).
inline constexpr const char* kAmountOverflowText = "************";

// A formatter's state: the result text and the last formatted amount are
// valid until its next call.
struct AmountFormat {
  std::array<char, kAmountTextBytes> text{};  // NUL-terminated
  double last_amount = 0.0;                   // the number the last call read, with its sign
};

// Formats `input` (what was typed, or a number printed with two decimals)
// into `state` and returns its text. The number is read as the C library's
// text-to-double conversion reads it in the "C" locale: leading blanks, an
// optional sign, digits, a decimal point and digits, up to the first
// character that cannot continue the number; no number reads as 0.
const char* format_amount(AmountFormat& state, std::string_view input);

// The number a text starts with, read as above (commas end it).
double leading_number(std::string_view text);

// A number printed with two decimals ("%.2f" in the "C" locale) into `out`.
// Returns the text; `out` holds at least kAmountTextBytes characters.
// Non-finite values and magnitudes of 10^15 or more give "0.00".
const char* print_two_decimals(double value, std::array<char, kAmountTextBytes>& out);

}  // namespace fiscora::entry
