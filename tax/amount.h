// Reading amount and count texts of the field store.
#pragma once

#include <cstddef>

namespace fiscora::tax {

// The value of an amount text as the field input or the amount display
// format leaves it: digits with an optional sign and decimal point, commas
// between digit groups, negatives in parentheses. Whatever cannot be read
// counts as 0; never fails. Reads at most 15 characters of `text`.
double parse_amount(const char* text);

// The same for a text of at most `size` characters (it may end earlier
// with a NUL, but all `size` bytes must be readable); for values read
// straight from their store slot.
double parse_amount(const char* text, size_t size);

// parse_amount for a text known to be there: `text` is not null, `size`
// is at least 1 and the first character is not NUL.
double parse_nonempty_amount(const char* text, size_t size);

// The leading integer of a text (blanks skipped, optional sign, digits);
// no digits gives 0. Saturates instead of overflowing.
int parse_count(const char* text);

}  // namespace fiscora::tax
