#include "tax/results_listing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fiscora::tax {
namespace {

enum Kind { kAmountKind, kCountKind, kTextKind };

struct BlockInfo {
  const char* name;
  Kind kind;
  int size;
};

constexpr BlockInfo kBlocks[kResultBlocks] = {
    {"filing_status", kCountKind, 1},
    {"taxpayer_ssn", kTextKind, 1},
    {"spouse_ssn", kTextKind, 1},
    {"line33_marks", kTextKind, 6},
    {"age_blind_box_count", kCountKind, 1},
    {"exemption_counts", kCountKind, 5},
    {"income_lines", kAmountKind, kIncomeLines},
    {"schedule_b_lines", kAmountKind, kScheduleBLines},
    {"computed_agi", kAmountKind, 1},
    {"earned_income", kAmountKind, 1},
    {"withholding_1099_mark", kTextKind, 1},
    {"schedule_d_lines", kAmountKind, kScheduleDLines},
    {"schedule_a_lines", kAmountKind, kScheduleALines},
    {"itemized_deductions", kAmountKind, 1},
    {"tax_lines", kAmountKind, kTaxLines},
    {"tax_method_marks", kTextKind, 4},
    {"additional_tax_marks", kTextKind, 2},
    {"social_security_lines", kAmountKind, kSocialSecurityLines},
    {"ira_lines", kAmountKind, kPersons * kIraLines},
    {"schedule_se_lines", kAmountKind, kPersons * kSelfEmploymentLines},
    {"worksheet_amounts", kAmountKind, worksheet_target::count},
    {"entered_marks", kTextKind, worksheet_target::count},
    {"worksheet_marks", kTextKind, worksheet_mark::count},
    {"gift_carryover", kAmountKind, 1},
    {"eic_lines", kAmountKind, kEicLines},
    {"eic_outcome", kCountKind, 1},
    {"eic_child_count", kCountKind, 1},
    {"eic_children", kCountKind, kEicChildrenListed},
    {"eic_young_child_mark", kTextKind, 1},
    {"amt_lines", kAmountKind, kAmtLines},
};

constexpr int total_entries() {
  int n = 0;
  for (const BlockInfo& b : kBlocks) n += b.size;
  return n;
}
static_assert(total_entries() == kResultEntries);

// The first entry of a block of each kind; the entries of a block follow
// one another.
const double* amounts_of(const ComputationResults& r, int block) {
  switch (block) {
    case 6: return r.income_lines.data();
    case 7: return r.schedule_b_lines.data();
    case 8: return &r.computed_agi;
    case 9: return &r.earned_income;
    case 11: return r.schedule_d_lines.data();
    case 12: return r.schedule_a_lines.data();
    case 13: return &r.itemized_deductions;
    case 17: return r.social_security_lines.data();
    case 18: return r.ira_lines.data();
    case 19: return r.schedule_se_lines.data();
    case 20: return r.worksheet_amounts.data();
    case 23: return &r.gift_carryover;
    case 24: return r.eic_lines.data();
    case 29: return r.amt_lines.data();
    default: return r.tax_lines.data();
  }
}

const int16_t* counts_of(const ComputationResults& r, int block) {
  switch (block) {
    case 0: return &r.filing_status;
    case 4: return &r.age_blind_box_count;
    case 25: return &r.eic_outcome;
    case 26: return &r.eic_child_count;
    case 27: return r.eic_children.data();
    default: return r.exemption_counts.data();
  }
}

// The text of a text block's first entry and the size of each entry's array.
const char* texts_of(const ComputationResults& r, int block, int& size) {
  size = static_cast<int>(sizeof(Mark));
  switch (block) {
    case 1: size = static_cast<int>(sizeof(SsnText)); return r.taxpayer_ssn.data();
    case 2: size = static_cast<int>(sizeof(SsnText)); return r.spouse_ssn.data();
    case 3: return r.line33_marks[0].data();
    case 10: return r.withholding_1099_mark.data();
    case 15: return r.tax_method_marks[0].data();
    case 21: return r.entered_marks[0].data();
    case 22: return r.worksheet_marks[0].data();
    case 28: return r.eic_young_child_mark.data();
    default: return r.additional_tax_marks[0].data();
  }
}
static_assert(sizeof(std::array<Mark, 6>) == 6 * sizeof(Mark) && sizeof(std::array<Mark, 4>) == 4 * sizeof(Mark) &&
              sizeof(std::array<Mark, 2>) == 2 * sizeof(Mark));

// Copies at most `text_size` characters of `text` (stopping at a NUL),
// cut to `capacity`, and closes the copy; returns its length.
int copy_cut(const char* text, int text_size, char* out, int capacity) {
  int n = 0;
  while (n < text_size && n + 1 < capacity && text[n] != '\0') {
    out[n] = text[n];
    ++n;
  }
  if (capacity > 0) out[n] = '\0';
  return n;
}

int format_count(int value, char* out, int capacity) {
  char digits[16];
  int n = 0;
  long v = value;
  const bool negative = v < 0;
  if (negative) v = -v;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (negative) digits[n++] = '-';
  int len = 0;
  while (n > 0 && len + 1 < capacity) out[len++] = digits[--n];
  if (capacity > 0) out[len] = '\0';
  return len;
}

// Formats the value of entry (block, i).
int format_value(const ComputationResults& r, int block, int i, char* out, int capacity) {
  switch (kBlocks[block].kind) {
    case kAmountKind: return format_amount(amounts_of(r, block)[i], out, capacity);
    case kCountKind: return format_count(counts_of(r, block)[i], out, capacity);
    default: {
      int size = 0;
      const char* text = texts_of(r, block, size) + i * size;
      if (text[0] == '\0') return copy_cut("-", 1, out, capacity);
      return copy_cut(text, size, out, capacity);
    }
  }
}

// "block\tindex\t" of every entry, in listing order, each in a fixed-size
// array so that the listing copies it with one fixed-size copy.
constexpr int kLabelBytes = 32;
struct EntryLabel {
  char text[kLabelBytes]{};
  int length = 0;
};

constexpr int name_length(const char* name) {
  int n = 0;
  while (name[n] != '\0') ++n;
  return n;
}

constexpr std::array<EntryLabel, kResultEntries> make_labels() {
  std::array<EntryLabel, kResultEntries> labels{};
  int n = 0;
  for (const BlockInfo& b : kBlocks) {
    for (int i = 0; i < b.size; ++i) {
      EntryLabel& label = labels[static_cast<size_t>(n++)];
      int k = 0;
      for (const char* c = b.name; *c != '\0'; ++c) label.text[k++] = *c;
      label.text[k++] = '\t';
      if (i >= 10) label.text[k++] = static_cast<char>('0' + i / 10);
      label.text[k++] = static_cast<char>('0' + i % 10);
      label.text[k++] = '\t';
      label.length = k;
    }
  }
  return labels;
}

constexpr bool labels_fit() {
  for (const BlockInfo& b : kBlocks) {
    if (b.size > 100 || name_length(b.name) + 4 > kLabelBytes) return false;
  }
  return true;
}
static_assert(labels_fit());
constexpr std::array<EntryLabel, kResultEntries> kLabels = make_labels();

// "block\tindex\t0.00\n" of every entry: the whole line after the file
// name for an amount of 0, most amounts of a return.
constexpr int kZeroLineBytes = kLabelBytes + 16;
struct ZeroLine {
  char text[kZeroLineBytes]{};
  int length = 0;
};

constexpr std::array<ZeroLine, kResultEntries> make_zero_lines() {
  std::array<ZeroLine, kResultEntries> lines{};
  for (size_t n = 0; n < lines.size(); ++n) {
    int k = 0;
    for (; k < kLabels[n].length; ++k) lines[n].text[k] = kLabels[n].text[k];
    for (const char c : {'0', '.', '0', '0', '\n'}) lines[n].text[k++] = c;
    lines[n].length = k;
  }
  return lines;
}
constexpr std::array<ZeroLine, kResultEntries> kZeroLines = make_zero_lines();

// Room a line of block `block` needs: file name, block name, an index of at
// most two digits, the value and four separators, with the closing NUL.
constexpr int line_room(int file_name_length, int block) {
  return file_name_length + name_length(kBlocks[block].name) + 2 + kResultValueBytes + 5;
}
// The fixed-size copies stay within that room.
static_assert(line_room(0, 0) >= kLabelBytes + 1);
static_assert(line_room(0, 0) >= kZeroLineBytes + 1);

constexpr char kPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Two digits before `q`, which moves back over them.
void put_pair(char*& q, unsigned pair) {
  *--q = kPairs[2 * pair + 1];
  *--q = kPairs[2 * pair];
}

// The digits of `n` before `q` (at least one), which moves back over them.
template <typename Unsigned>
void put_whole(char*& q, Unsigned n) {
  while (n >= 100) {
    put_pair(q, static_cast<unsigned>(n % 100));
    n /= 100;
  }
  if (n >= 10) {
    put_pair(q, static_cast<unsigned>(n));
  } else {
    *--q = static_cast<char>('0' + n);
  }
}

constexpr int kLongestFixed = 1 + 309 + 1 + 2 + 8;

}  // namespace

int format_amount(double amount, char* out, int capacity) {
  if (capacity <= 0) return 0;
  // Fast path: the amount in cents is within 3/8 of a whole number, so
  // that whole number is what the correctly rounded "%.2f" shows (below
  // 1e15 the cents product is off by at most 1/16).
  const double cents = amount * 100.0;
  if (std::isfinite(cents) && std::fabs(cents) < 1e15) {
    const auto whole = static_cast<long long>(cents >= 0 ? cents + 0.5 : cents - 0.5);
    if (std::fabs(cents - static_cast<double>(whole)) < 0.375) {
      unsigned long long n = static_cast<unsigned long long>(whole < 0 ? -whole : whole);
      // The text is written backwards to end at kEnd of `text`; its at most
      // 17 characters then go out in one fixed-size copy.
      constexpr int kEnd = 24;
      char text[kEnd + kEnd] = {};
      char* q = text + kEnd;
      put_pair(q, static_cast<unsigned>(n % 100));
      *--q = '.';
      n /= 100;
      if (n <= 0xFFFFFFFFu) {
        put_whole(q, static_cast<uint32_t>(n));
      } else {
        put_whole(q, n);
      }
      if (std::signbit(amount)) *--q = '-';
      const int length = static_cast<int>(text + kEnd - q);
      if (capacity > kEnd) {
        std::memcpy(out, q, kEnd);
        out[length] = '\0';
        return length;
      }
      const int cut = length < capacity ? length : capacity - 1;
      std::memcpy(out, q, static_cast<size_t>(cut));
      out[cut] = '\0';
      return cut;
    }
  }
  // Any other amount: std::to_chars writes what "%.2f" writes, correctly
  // rounded, without the locale and stream machinery of printf. The
  // longest such text (-DBL_MAX) has 309 digits before the point.
  char text[kLongestFixed];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed, 2);
  const int length = r.ec == std::errc() ? static_cast<int>(r.ptr - text) : 0;
  const int cut = length < capacity ? length : capacity - 1;
  std::memcpy(out, text, static_cast<size_t>(cut));
  out[cut] = '\0';
  return cut;
}

int result_entry(const ComputationResults& results, int n, ResultEntry& out) {
  if (n < 0 || n >= kResultEntries) return -1;
  int block = 0;
  while (n >= kBlocks[block].size) {
    n -= kBlocks[block].size;
    ++block;
  }
  out.block = kBlocks[block].name;
  out.index = n;
  format_value(results, block, n, out.value, kResultValueBytes);
  return 0;
}

namespace {

// Room every line of a listing needs at most, apart from the file names.
constexpr int labels_room() {
  int room = 0;
  for (int block = 0; block < kResultBlocks; ++block) room += kBlocks[block].size * line_room(0, block);
  return room;
}

// The digits of `n` written forward at `p` (at least one); returns the end.
char* put_digits(char* p, uint32_t n) {
  static constexpr uint32_t kPowers[] = {1,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};
  // The number of binary digits gives the decimal ones within one; the
  // table settles which.
  const int guess = ((32 - __builtin_clz(n | 1)) * 1233) >> 12;
  const int digits = guess + ((n | 1) >= kPowers[guess] ? 1 : 0);  // 0 has one digit too
  char* q = p + digits;
  put_whole(q, n);
  return p + digits;
}

// An amount as format_amount writes it, straight into a listing line with
// room to spare; nullptr for an amount that format_amount must write (not
// a whole number of cents, or over four billion dollars).
char* put_listed_amount(char* p, double amount) {
  const double cents = amount * 100.0;
  if (!(std::fabs(cents) < 4e11)) return nullptr;  // also infinities and NaN
  const auto whole = static_cast<long long>(cents >= 0 ? cents + 0.5 : cents - 0.5);
  if (!(std::fabs(cents - static_cast<double>(whole)) < 0.375)) return nullptr;
  const auto n = static_cast<uint64_t>(whole < 0 ? -whole : whole);
  if (std::signbit(amount)) *p++ = '-';
  p = put_digits(p, static_cast<uint32_t>(n / 100));
  *p = '.';
  char* q = p + 3;
  put_pair(q, static_cast<unsigned>(n % 100));
  return p + 3;
}

// The listing into `out`; with `kChecked`, each line first checks that its
// room is left within `capacity` (-1 when it is not), otherwise the caller
// has made sure that every line fits.
template <bool kChecked>
int list_lines(const ComputationResults& results, const char* file_name, int name_length, char* out, int capacity) {
  // A short file name and its tab, padded to one fixed-size copy.
  char name_tab[kLabelBytes]{};
  const bool short_name = name_length + 1 <= kLabelBytes;
  if (short_name) {
    std::memcpy(name_tab, file_name, static_cast<size_t>(name_length));
    name_tab[name_length] = '\t';
  }
  // The file name and its tab at `p`; returns where the label goes.
  auto name_start = [&](char* p) {
    if (short_name) {
      std::memcpy(p, name_tab, kLabelBytes);
    } else {
      std::memcpy(p, file_name, static_cast<size_t>(name_length));
      p[name_length] = '\t';
    }
    return p + name_length + 1;
  };
  // The file name and entry n's label at `p`; returns where the value goes.
  auto line_start = [&](char* p, int n) {
    p = name_start(p);
    const EntryLabel& label = kLabels[static_cast<size_t>(n)];
    std::memcpy(p, label.text, kLabelBytes);
    return p + label.length;
  };
  char* p = out;
  int n = 0;
  for (int block = 0; block < kResultBlocks; ++block) {
    const BlockInfo& info = kBlocks[block];
    const int room = line_room(name_length, block);
    if (info.kind == kAmountKind) {
      const double* amounts = amounts_of(results, block);
      for (int i = 0; i < info.size; ++i, ++n) {
        if (kChecked && capacity - static_cast<int>(p - out) < room) return -1;
        uint64_t bits;
        std::memcpy(&bits, &amounts[i], sizeof bits);
        if (bits == 0) {  // +0.0: the whole line is one copy
          p = name_start(p);
          const ZeroLine& line = kZeroLines[static_cast<size_t>(n)];
          std::memcpy(p, line.text, kZeroLineBytes);
          p += line.length;
          continue;
        }
        p = line_start(p, n);
        char* end = kChecked ? nullptr : put_listed_amount(p, amounts[i]);
        p = end != nullptr ? end : p + format_amount(amounts[i], p, kResultValueBytes);
        *p++ = '\n';
      }
      continue;
    }
    if (info.kind == kTextKind) {
      // As format_value writes them: the text up to its NUL, "-" for none.
      int size = 0;
      const char* texts = texts_of(results, block, size);
      for (int i = 0; i < info.size; ++i, ++n) {
        if (kChecked && capacity - static_cast<int>(p - out) < room) return -1;
        p = line_start(p, n);
        const char* text = texts + i * size;
        if (text[0] == '\0') *p++ = '-';
        for (int k = 0; k < size && text[k] != '\0'; ++k) *p++ = text[k];
        *p++ = '\n';
      }
      continue;
    }
    const int16_t* counts = counts_of(results, block);
    for (int i = 0; i < info.size; ++i, ++n) {
      if (kChecked && capacity - static_cast<int>(p - out) < room) return -1;
      p = line_start(p, n);
      if (counts[i] >= 0) {
        p = put_digits(p, static_cast<uint32_t>(counts[i]));
      } else {
        p += format_count(counts[i], p, kResultValueBytes);
      }
      *p++ = '\n';
    }
  }
  *p = '\0';
  return static_cast<int>(p - out);
}

}  // namespace

long long result_lines_room(size_t name_length) {
  return static_cast<long long>(kResultEntries) * static_cast<long long>(name_length) + labels_room() + 1;
}

int write_result_lines(const ComputationResults& results, const char* file_name, char* out, int capacity) {
  if (file_name == nullptr) file_name = "";
  const int name_length = static_cast<int>(std::strlen(file_name));
  // Room for the longest listing: no line needs to look.
  if (capacity >= result_lines_room(static_cast<size_t>(name_length))) return list_lines<false>(results, file_name, name_length, out, capacity);
  return list_lines<true>(results, file_name, name_length, out, capacity);
}

}  // namespace fiscora::tax
