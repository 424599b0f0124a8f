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

struct SectionReader {
  const store::FieldStore& store;
  int section;

  // The value text, at most the field's length.
  std::string_view text(int page, int person, int copy, int field) const {
    if (!store::valid_coordinates(store, section, page, person, copy, field)) return {};
    const char* slot = reinterpret_cast<const char*>(store.buffer(section)) +
                       store::value_offset(store, section, page, person, copy, field);
    return {slot, strnlen(slot, static_cast<size_t>(store.definitions[section].length[page][field]))};
  }
  double amount(int page, int person, int copy, int field) const {
    const std::string_view t = text(page, person, copy, field);
    char copy_of_text[16];
    const size_t n = t.size() < sizeof copy_of_text - 1 ? t.size() : sizeof copy_of_text - 1;
    std::memcpy(copy_of_text, t.data(), n);
    copy_of_text[n] = '\0';
    return parse_amount(copy_of_text);
  }
  bool is_x(int page, int person, int copy, int field) const { return text(page, person, copy, field) == "X"; }
};

}  // namespace fiscora::tax
