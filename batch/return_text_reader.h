// Reading many return data texts into one store, one after another: the
// copy blocks a text wrote are cleared again before the next, and a text
// laid out as the program writes it is read by a short path of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/field_store.h"
#include "store/return_file_format.h"
#include "tax/entered_copies.h"

namespace fiscora::batch {

// The copy blocks that reading a return data text can have written, found
// again from the text: the reader stores a value only for a line piece
// that begins with three number words (person, copy, field), on the page
// named by an earlier piece that begins with two (section, page). Every
// block it wrote is thus among the pages named at the start of any line
// crossed with the persons and copies named at the start of any line.
// Those blocks are cleared for the next return instead of the whole store.
//
// Only line starts matter: the pieces after the first of a long line are
// never read as lines. A piece holds at most kReturnLineChars characters
// and ends at a NUL as the reader sees it, so the words are read within
// that many characters and a NUL ends them. A word the reader takes is
// blanks, digits and then a blank or the piece's end; here any character
// but a digit may end the last word read, so that every word the reader
// takes is taken with the same value (a superset of blocks is harmless).
class WrittenBlocks {
 public:
  void note(std::string_view file_text);

  // Notes one value slot written directly: `bytes` bytes at `at`.
  void note_slot(uint8_t* at, size_t bytes) {
    if (slot_count_ < kMostSlots) {
      slots_[slot_count_++] = {at, bytes};
    } else {
      overflow_ = true;  // cannot happen: one slot per line
    }
  }

  // Notes that a value of (section, page, person, copy) was written
  // directly; the coordinates are inside the store.
  void note_copy(int section, int page, int person, int copy) { copies_.mark(section, page, person, copy); }
  // The copies noted by note_copy since the last clearing: after a text
  // read wholly by read_written_return, every copy that holds a value.
  const tax::EnteredCopies& entered_copies() const { return copies_; }

  // Clears the blocks noted since the last clearing.
  void clear(store::FieldStore& store);

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // The numbers at the start of a line laid out as the writer does ("%3d"
  // each, every coordinate below 100), with `p` after them; -1 for a line
  // that the word by word reading must take because it could read more
  // or other numbers.
  static int written_numbers(const char* line, const char* piece_end, int* numbers, const char*& p) {
    int count = 0;
    for (const char* group = line; count < 3 && piece_end - group >= 3; group += 3, ++count) {
      if (group[0] != ' ' || !is_digit(group[2]) || !(group[1] == ' ' || is_digit(group[1]))) break;
      numbers[count] = group[1] == ' ' ? group[2] - '0' : (group[1] - '0') * 10 + (group[2] - '0');
    }
    p = line + 3 * count;
    if (p < piece_end && (is_digit(*p) || (count < 3 && *p == ' '))) return -1;
    return count;
  }

  // Up to three number words at the start of a line, with `p` after them.
  static int number_words(const char* line, const char* piece_end, int* numbers, const char*& p) {
    int count = 0;
    p = line;
    while (count < 3) {
      while (p < piece_end && *p == ' ') ++p;
      if (p == piece_end || !is_digit(*p)) break;
      int value = 0;
      for (; p < piece_end && is_digit(*p); ++p) value = std::min(value * 10 + (*p - '0'), 32767);
      numbers[count++] = value;
      if (p == piece_end || *p != ' ') break;
    }
    return count;
  }

  static constexpr int kMostPersons = 2;
  static constexpr int kMostCopies = 14;
  static_assert(*std::max_element(store::kPersonsPerSection.begin(), store::kPersonsPerSection.end()) ==
                    kMostPersons &&
                *std::max_element(store::kCopiesPerSection.begin(), store::kCopiesPerSection.end()) == kMostCopies);

  struct WrittenSlot {
    uint8_t* at;
    size_t bytes;
  };
  static constexpr int kMostSlots = store::kReturnMaxLines;
  // Only the first slot_count_ entries hold anything: left uninitialized,
  // the table's pages are touched only as far as returns fill it.
  std::array<WrittenSlot, kMostSlots> slots_;
  int slot_count_ = 0;
  bool overflow_ = false;
  bool pages_[store::kSections][store::kMaxPages]{};
  bool blocks_[kMostPersons][kMostCopies]{};
  bool any_ = false;
  tax::EnteredCopies copies_{};
};

// Where each field of each page lies in a copy block, taken once from the
// definitions, for the short path.
struct FieldSlots {
  struct Slot {
    int16_t offset = -1;  // -1: no such field, or one the store cannot hold
    int16_t length = 0;
  };
  std::array<std::array<std::array<Slot, store::kMaxFields>, store::kMaxPages>, store::kSections> slots{};

  explicit FieldSlots(const store::FieldStore& defined);
};

// Reads `text` into `store` as store::read_return_data does and notes the
// blocks it writes in `written`, when every line is laid out as the writer
// lays it out: the signature line alone, "^" lines, header lines "%3d%3d"
// of pages in the store and value lines "%3d%3d%3d %s" of fields on them,
// no NUL, at most 79 characters and 2000 lines. Returns false as soon as a
// line is not, with the store holding part of the text (in noted blocks):
// the caller clears them and reads the text the general way.
bool read_written_return(store::FieldStore& store, const FieldSlots& slots, std::string_view text,
                         WrittenBlocks& written);

}  // namespace fiscora::batch
