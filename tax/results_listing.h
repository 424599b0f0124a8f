// Every entry of `computation_results` as (block name, index, value text),
// for scripts and checks without the screen: amounts with two decimals
// ("%.2f"), counts as integers, texts and marks as they stand, "-" for an
// empty text.
#pragma once

#include <cstddef>

#include "tax/computation_results.h"

namespace fiscora::tax {

inline constexpr int kResultBlocks = 30;
inline constexpr int kResultEntries = 1 + 1 + 1 + 6 + 1 + 5 + kIncomeLines + kScheduleBLines + 1 + 1 + 1 +
                                      kScheduleDLines + kScheduleALines + 1 + kTaxLines + 4 + 2 +
                                      kSocialSecurityLines + kPersons * kIraLines +
                                      kPersons * kSelfEmploymentLines + worksheet_target::count +
                                      worksheet_target::count + worksheet_mark::count + 1 + kEicLines + 1 + 1 +
                                      kEicChildrenListed + 1 + kAmtLines;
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

// The room write_result_lines needs at most, its closing NUL included, for
// a file name of `name_length` bytes.
long long result_lines_room(size_t name_length);

}  // namespace fiscora::tax
