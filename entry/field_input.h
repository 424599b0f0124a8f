// Reading the new value of one field in its own screen area: the text is
// checked against the field's type, the input starts over until it is
// acceptable or cancelled with Escape, and the accepted text is brought
// into the form in which it is stored and shown in the field.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "entry/amount_format.h"
#include "screen/toolkit.h"

namespace fiscora::entry {

// Type names by the type codes of the definition tables.
inline constexpr std::array<const char*, 5> kTypeNames{"alpha", "number", "check", "amount", "ssnumber"};
// The name of a type code; codes outside the table are entered as "alpha".
constexpr const char* type_name(int code) { return code >= 0 && code < 5 ? kTypeNames[code] : kTypeNames[0]; }

// Amounts of this magnitude or more are refused.
inline constexpr double kAmountLimit = 1000000.0;
// Amount input is at most this many characters long.
inline constexpr int kAmountInputChars = 15;

// Why an entry was refused, shown on the message line until the next key.
inline constexpr const char* kRefusedAmount = " An amount is digits with at most one point, below 1,000,000 ";
// The same where the field takes negative amounts.
inline constexpr const char* kRefusedSignedAmount =
    " Digits, at most one point, below 1,000,000; a minus in front is allowed ";
inline constexpr const char* kRefusedNegative = " Negative amounts are not taken here ";
inline constexpr const char* kRefusedCheck = " Type X or leave the box empty ";
inline constexpr const char* kRefusedNumber = " Only digits are taken here ";
inline constexpr const char* kRefusedSsn = " Type the digits only, without dashes ";

// The accepted texts, one per type (number and ssnumber share one), valid
// until the next input of that type.
struct FieldInputResults {
  std::array<char, screen::kLineBufferBytes> alpha{};
  std::array<char, screen::kLineBufferBytes> number{};
  std::array<char, 2> check{};
  std::array<char, kAmountTextBytes> amount{};
};

// The accepted text of the last input of a type.
const char* accepted_text(const FieldInputResults& results, std::string_view type);

// The field input's rules for a text as Enter would take it in a field of
// `type` that is `length` characters long: true when the type accepts it,
// with the text to store in `results` (as accepted_text gives it; amounts
// also set the last formatted amount of `format`); false when the input
// would start over (a character the type does not admit, an amount of
// 1,000,000 or more or one whose display form is longer than the field) or
// for the Escape text.
bool accept_typed_text(FieldInputResults& results, AmountFormat& format, std::string_view type,
                       std::string_view typed, int length);

// Reads the field whose first character stands at screen (row, col) and
// that is `length` characters long. 0 when an entry was accepted (its text
// is in `results`; amounts also set the last formatted amount of `format`),
// -1 when the user pressed Escape. Characters the type does not admit,
// amounts of 1,000,000 or more and amounts whose display form is longer
// than the field make the input start over, with the reason shown on the
// message line until the next key (for an amount, with `negatives_taken`,
// saying that a minus sign is allowed). Keys typed before and during the
// call are all taken as part of the entry. Runs in colour 1 on 7.
int field_input(screen::Toolkit& tk, FieldInputResults& results, AmountFormat& format, std::string_view type,
                int row, int col, int length, bool negatives_taken = false);

}  // namespace fiscora::entry
