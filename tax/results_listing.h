// Every entry of `computation_results` as (block name, index, value text),
// for scripts and checks without the screen: amounts with two decimals
// ("%.2f"), counts as integers, texts and marks as they stand, "-" for an
// empty text.
#pragma once

#include "tax/computation_results.h"

namespace fiscora::tax {

inline constexpr int kResultBlocks = 17;
inline constexpr int kResultEntries = 1 + 1 + 1 + 6 + 1 + 5 + kIncomeLines + kScheduleBLines + 1 + 1 + 1 +
                                      kScheduleDLines + kScheduleALines + 1 + kTaxLines + 4 + 2;
inline constexpr int kResultValueBytes = 48;

struct ResultEntry {
  const char* block = "";  // the block's name
  int index = 0;           // 0 for a single value
  char value[kResultValueBytes]{};
};

// Entry `n` (0 .. kResultEntries - 1, blocks in form-line order, entries in
// index order). Returns 0, or -1 for `n` out of range (`out` untouched).
int result_entry(const ComputationResults& results, int n, ResultEntry& out);

// An amount as "%.2f" writes it; the text is cut to fit `capacity`.
// Returns the length written.
int format_amount(double amount, char* out, int capacity);

// All entries, one line each: `file_name`, block, index and value separated
// by tabs, ending in a line feed. Writes into `out` with a closing NUL;
// returns the length, or -1 when `capacity` is too small.
int write_result_lines(const ComputationResults& results, const char* file_name, char* out, int capacity);

// The same in two steps, for a listing made by several threads: the values
// of all entries (each as its length in one byte and its text), and the
// lines of write_result_lines made from them. The values take a fifth of
// the room of the lines.
inline constexpr int kResultValuesBytes = kResultEntries * kResultValueBytes + 1;
// Writes the values into `out`, which has kResultValuesBytes of room;
// returns their length.
int write_result_values(const ComputationResults& results, char* out);
// The lines for `values` written by write_result_values; as
// write_result_lines, -1 when `capacity` is too small or `values` are not
// such values.
int write_lines_of_values(const char* values, int values_length, const char* file_name, char* out, int capacity);

}  // namespace fiscora::tax
