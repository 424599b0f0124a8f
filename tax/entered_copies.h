// Which copies of each page and person can hold values, one bit per copy
// (bit k for copy k). The stages pass over the copies whose bit is clear
// without reading them: such a copy block must be all NULs, so every one
// of its fields reads as the empty text and adds nothing. A reader that
// knows which copy blocks it wrote marks those; without that knowledge
// every copy is marked (kAllCopies).
#pragma once

#include <array>
#include <cstdint>

#include "store/field_store.h"

namespace fiscora::tax {

struct EnteredCopies {
  static constexpr int kMostPersons = 2;
  static_assert(store::kCopiesPerSection[0] <= 16 && store::kCopiesPerSection[1] <= 16 &&
                store::kCopiesPerSection[2] <= 16 && store::kCopiesPerSection[3] <= 16 &&
                store::kCopiesPerSection[4] <= 16);

  std::array<std::array<std::array<uint16_t, kMostPersons>, store::kMaxPages>, store::kSections> bits{};

  // The bits of (section, page, person); the caller's coordinates are
  // inside the store.
  unsigned copies(int section, int page, int person) const {
    return bits[static_cast<size_t>(section)][static_cast<size_t>(page)][static_cast<size_t>(person)];
  }
  void mark(int section, int page, int person, int copy) {
    bits[static_cast<size_t>(section)][static_cast<size_t>(page)][static_cast<size_t>(person)] |=
        static_cast<uint16_t>(1u << copy);
  }
};

constexpr EnteredCopies all_copies() {
  EnteredCopies all{};
  for (auto& section : all.bits) {
    for (auto& page : section) page.fill(0xFFFF);
  }
  return all;
}
inline constexpr EnteredCopies kAllCopies = all_copies();

}  // namespace fiscora::tax
