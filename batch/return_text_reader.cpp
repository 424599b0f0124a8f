/*
 * Fills a store straight from texts in the writer's layout and empties it again by undoing only
 * what was written. The field table is built once from the definitions. The short path then checks
 * each line, copies its value into the store and records the slot. When that path gives up, the
 * caller clears the store, lets the general reader take the text and has the text scanned for the
 * pages and blocks it may have touched. The next clearing undoes both kinds of record, so it must
 * run before another text is read.
 */
#include "batch/return_text_reader.h"

#include <cstddef>
#include <cstring>

namespace fiscora::batch {

// Pages and person/copy pairs are collected separately, not as exact combinations. A line starting
// "  0  1  3" marks page 1 of section 0 as well as person 0, copy 1, because nothing here tracks
// whether a header was due.
void WrittenBlocks::note(std::string_view file_text) {
  const char* const text_end = file_text.data() + file_text.size();
  for (const char* line = file_text.data(); line < text_end;) {
    const char* const piece_end = line + std::min<std::ptrdiff_t>(text_end - line, store::kReturnLineChars);
    int numbers[3] = {};
    const char* p = line;
    int count = written_numbers(line, piece_end, numbers, p);
    // For "  0  1  25" the fixed columns would give 0, 1, 2 with a digit left over, so the first
    // try returns -1 and the word reading finds 0, 1, 25.
    if (count < 0) count = number_words(line, piece_end, numbers, p);
    if (count >= 2 && numbers[0] < store::kSections && numbers[1] < store::kPagesPerSection[numbers[0]]) {
      pages_[numbers[0]][numbers[1]] = true;
      any_ = true;
    }
    if (count == 3 && numbers[0] < kMostPersons && numbers[1] < kMostCopies) {
      blocks_[numbers[0]][numbers[1]] = true;
    }
    // The search starts after the numbers, which are only blanks and digits, so no line feed is
    // skipped. It runs past the piece limit to the real line end, so the rest of a long line is
    // not taken for a new one.
    const void* feed = std::memchr(p, '\n', static_cast<size_t>(text_end - p));
    line = feed == nullptr ? text_end : static_cast<const char*>(feed) + 1;
  }
}

void WrittenBlocks::clear(store::FieldStore& store) {
  for (int i = 0; i < slot_count_; ++i) {
    const WrittenSlot& slot = slots_[static_cast<size_t>(i)];
    std::memset(slot.at, 0, slot.bytes);
  }
  slot_count_ = 0;
  copies_ = {};
  // Slots that did not fit the table are unknown, so the whole store is emptied instead.
  if (overflow_) {
    overflow_ = false;
    store.clear_values();
  }
  // Without a scanned page there are no blocks to look for, which is the usual end after a text
  // read by the short path.
  if (!any_) return;
  for (int s = 0; s < store::kSections; ++s) {
    uint8_t* const values = store.buffer(s);
    for (int p = 0; p < store::kPagesPerSection[s]; ++p) {
      if (!pages_[s][p]) continue;
      pages_[s][p] = false;
      for (int q = 0; q < store::kPersonsPerSection[s]; ++q) {
        for (int k = 0; k < store::kCopiesPerSection[s]; ++k) {
          if (!blocks_[q][k]) continue;
          // The same page, person and copy arithmetic as in read_written_return; the two must
          // agree, or old values survive into the next return.
          const int at = p * store::page_block_bytes(s) + q * store::kPersonStride + k * store::kCopyBlockBytes;
          std::memset(values + at, 0, store::kCopyBlockBytes);
        }
      }
    }
  }
  // The person/copy marks apply to every marked page, so they are reset only after the last page
  // is done.
  for (auto& row : blocks_) std::fill(std::begin(row), std::end(row), false);
  any_ = false;
}

FieldSlots::FieldSlots(const store::FieldStore& defined) {
  for (int s = 0; s < store::kSections; ++s) {
    const store::SectionDefinition& def = defined.definitions[static_cast<size_t>(s)];
    for (int p = 0; p < store::kPagesPerSection[static_cast<size_t>(s)]; ++p) {
      // The clamp keeps the field index inside the slot table whatever count the definition holds.
      const int count = std::clamp<int>(def.field_count[static_cast<size_t>(p)], 0, store::kMaxFields);
      for (int f = 0; f < count; ++f) {
        const int offset = def.offset[static_cast<size_t>(p)][static_cast<size_t>(f)];
        const int length = def.length[static_cast<size_t>(p)][static_cast<size_t>(f)];
        // The extra byte is for the closing NUL: a field of length 10 takes 11 bytes. A field
        // skipped here keeps offset -1, and a line naming it is refused by the short path.
        if (offset < 0 || length < 0 || offset + length + 1 > store::kCopyBlockBytes) continue;
        slots[static_cast<size_t>(s)][static_cast<size_t>(p)][static_cast<size_t>(f)] = {
            static_cast<int16_t>(offset), static_cast<int16_t>(length)};
      }
    }
  }
}

namespace {

// A "%3d" group of a number below 100 at `g`: a blank and two digits, or
// two blanks and a digit; -1 for anything else.
int group_number(const char* g) {
  // As unsigned, a character below '0' wraps to a huge number, so one comparison rejects both
  // sides. " 12" gives 12 and "  7" gives 7, but "007" gives -1.
  const auto d2 = static_cast<unsigned>(g[2] - '0');
  if (g[0] != ' ' || d2 > 9) return -1;
  if (g[1] == ' ') return static_cast<int>(d2);
  const auto d1 = static_cast<unsigned>(g[1] - '0');
  return d1 <= 9 ? static_cast<int>(d1 * 10 + d2) : -1;
}

}  // namespace

bool read_written_return(store::FieldStore& store, const FieldSlots& slots, std::string_view text,
                         WrittenBlocks& written) {
  // A NUL ends a line for the general reader; such texts go that way.
  if (text.empty() || std::memchr(text.data(), '\0', text.size()) != nullptr) return false;
  const char* p = text.data();
  const char* const end = p + text.size();
  int lines = 0;
  bool header_expected = true;
  int section = 0;
  int page = 0;
  uint8_t* page_values = nullptr;  // the first copy block of the page
  for (; p < end; ++lines) {
    // This limit also bounds the slots noted, at most one a line, to the size of the table in
    // WrittenBlocks.
    if (lines >= store::kReturnMaxLines) return false;
    const void* feed = std::memchr(p, '\n', static_cast<size_t>(end - p));
    const char* line_end = feed != nullptr ? static_cast<const char*>(feed) : end;
    const char* const next = feed != nullptr ? line_end + 1 : end;
    if (feed != nullptr && line_end > p && line_end[-1] == '\r') --line_end;
    const auto length = static_cast<size_t>(line_end - p);
    if (length > static_cast<size_t>(store::kReturnLineChars)) return false;
    if (lines == 0) {
      if (std::string_view(p, length) != store::kReturnSignature) return false;
    } else if (length > 0 && p[0] == '^') {
      // Only the first character counts; whatever follows the "^" is ignored.
      header_expected = true;
    } else if (header_expected) {
      if (length != 6) return false;
      section = group_number(p);
      page = group_number(p + 3);
      if (section < 0 || page < 0 || section >= store::kSections ||
          page >= store::kPagesPerSection[static_cast<size_t>(section)]) {
        return false;
      }
      page_values = store.buffer(section) + page * store::page_block_bytes(section);
      header_expected = false;
    } else {
      // Nine columns of numbers, a blank and at least one character of value; a line with an empty
      // value is left to the general reader.
      if (length < 11 || p[9] != ' ') return false;
      const int person = group_number(p);
      const int copy = group_number(p + 3);
      const int field = group_number(p + 6);
      if (person < 0 || copy < 0 || field < 0 || person >= store::kPersonsPerSection[static_cast<size_t>(section)] ||
          copy >= store::kCopiesPerSection[static_cast<size_t>(section)] || field >= store::kMaxFields) {
        return false;
      }
      const FieldSlots::Slot slot =
          slots.slots[static_cast<size_t>(section)][static_cast<size_t>(page)][static_cast<size_t>(field)];
      if (slot.offset < 0) return false;
      uint8_t* const at = page_values + person * store::kPersonStride + copy * store::kCopyBlockBytes + slot.offset;
      const size_t field_length = static_cast<size_t>(slot.length);
      // A value longer than its field is cut: 15 characters for a field of length 10 copy 10,
      // leaving the last byte of the slot for the NUL.
      const size_t n = std::min(length - 10, field_length);
      std::memcpy(at, p + 10, n);
      // A slot holds its value and NULs to its end: cleared when the return
      // began, so only a longer value written before in this text (its
      // character at `n` is not NUL, as values here hold none) leaves
      // something to clear.
      if (at[n] != 0) std::memset(at + n, 0, field_length + 1 - n);
      // The full slot is noted, not just the `n` bytes copied, and before any later line can
      // return false, so a text given up halfway can still be cleared completely.
      written.note_slot(at, field_length + 1);
      written.note_copy(section, page, person, copy);
    }
    p = next;
  }
  return lines > 0;
}

}  // namespace fiscora::batch
