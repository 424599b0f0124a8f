// How the stages read the field store: by (section, page, person, copy,
// field) only; coordinates outside the store read as the empty text, and
// no read goes past a value's slot.
#pragma once

#include <cstring>
#include <string_view>

#include "store/field_store.h"
#include "tax/amount.h"

namespace fiscora::tax {

// Section numbers of the stages.
inline constexpr int kPersonalSection = 0;
inline constexpr int kIncomeSection = 1;
inline constexpr int kCapitalGainsSection = 2;
inline constexpr int kDeductionsSection = 3;
inline constexpr int kAdjustmentsSection = 4;

// Reads one section's values. It addresses the values by the store's
// formula and checks each field against the page's definition tables as
// store::valid_coordinates does, inline and with the section's dimensions
// known when compiling, because the computation reads several hundred
// values per pass.
template <int Section>
struct SectionReader {
  static_assert(Section >= 0 && Section < store::kSections);
  static constexpr int kPages = store::kPagesPerSection[Section];
  static constexpr int kPersons = store::kPersonsPerSection[Section];
  static constexpr int kCopies = store::kCopiesPerSection[Section];
  static constexpr int kPageBlock = store::page_block_bytes(Section);

  const store::FieldStore& store;
  const char* values = reinterpret_cast<const char*>(store.buffer(Section));
  const store::SectionDefinition& def = store.definitions[Section];

  // The value slot of a field and the field's length; nullptr outside the store.
  const char* slot(int page, int person, int copy, int field, size_t& length) const {
    if (static_cast<unsigned>(page) >= kPages || static_cast<unsigned>(person) >= kPersons ||
        static_cast<unsigned>(copy) >= kCopies || static_cast<unsigned>(field) >= store::kMaxFields ||
        field >= def.field_count[page]) {
      return nullptr;
    }
    // Negative entries become large as unsigned 16-bit values and fail too.
    const unsigned offset = static_cast<uint16_t>(def.offset[page][field]);
    const unsigned field_length = static_cast<uint16_t>(def.length[page][field]);
    if (offset + field_length + 1 > store::kCopyBlockBytes) return nullptr;
    length = field_length;
    return values + page * kPageBlock + person * store::kPersonStride + copy * store::kCopyBlockBytes + offset;
  }
  // The value text, at most the field's length. Most slots are empty, which
  // their first byte shows (every slot has room for its closing NUL).
  std::string_view text(int page, int person, int copy, int field) const {
    size_t length = 0;
    const char* t = slot(page, person, copy, field, length);
    if (t == nullptr || length == 0 || t[0] == '\0') return {};
    return {t, strnlen(t, length)};
  }
  // The amount, as parse_amount reads the slot; an empty slot is 0.
  double amount(int page, int person, int copy, int field) const {
    size_t length = 0;
    const char* t = slot(page, person, copy, field, length);
    if (t == nullptr || length == 0 || t[0] == '\0') return 0.0;
    return parse_nonempty_amount(t, length);
  }
  bool is_x(int page, int person, int copy, int field) const { return text(page, person, copy, field) == "X"; }

  // One field through the copies of a page and person, checked once, for
  // the loops over the copies: the copies of a field lie a copy block apart.
  // A field of length 0 reads as empty in every copy, like one outside the
  // store, so the reads below only test the copy and the slot's first byte.
  struct Column {
    const char* first = nullptr;  // the slot of copy 0; nullptr outside the store or for length 0
    size_t length = 0;

    std::string_view text(int copy) const {
      const char* t = at(copy);
      if (t == nullptr || t[0] == '\0') return {};
      return {t, strnlen(t, length)};
    }
    double amount(int copy) const {
      const char* t = at(copy);
      if (t == nullptr || t[0] == '\0') return 0.0;
      return parse_nonempty_amount(t, length);
    }
    // text(copy).empty(), without measuring the text.
    bool empty(int copy) const {
      const char* t = at(copy);
      return t == nullptr || t[0] == '\0';
    }
    // text(copy).starts_with(prefix), without measuring the text; the
    // prefix has no NUL, so a NUL in the slot fails the comparison.
    bool starts_with(int copy, std::string_view prefix) const {
      const char* t = at(copy);
      if (t == nullptr || prefix.size() > length) return false;
      for (size_t i = 0; i < prefix.size(); ++i) {
        if (t[i] != prefix[i]) return false;
      }
      return true;
    }

   private:
    const char* at(int copy) const {
      if (first == nullptr || static_cast<unsigned>(copy) >= kCopies) return nullptr;
      return first + copy * store::kCopyBlockBytes;
    }
  };
  Column column(int page, int person, int field) const {
    Column c;
    c.first = slot(page, person, 0, field, c.length);
    if (c.length == 0) c.first = nullptr;
    return c;
  }
};

}  // namespace fiscora::tax
