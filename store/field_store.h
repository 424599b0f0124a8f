// The field store: every entered value as text, in one fixed buffer per
// section, and the page definition tables that the section definition
// loader fills.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fiscora::store {

inline constexpr int kSections = 5;
inline constexpr int kMaxPages = 12;
inline constexpr int kScreenLines = 16;
inline constexpr int kScreenLineBytes = 80;  // 79 characters and a NUL
inline constexpr int kMaxFields = 30;
inline constexpr int kCopyBlockBytes = 300;
inline constexpr int kPersonStride = 1200;  // 4 copies x 300, the Income layout

inline constexpr std::array<int, kSections> kPagesPerSection{5, 5, 6, 12, 4};
inline constexpr std::array<int, kSections> kPersonsPerSection{1, 2, 1, 1, 1};
inline constexpr std::array<int, kSections> kCopiesPerSection{1, 4, 14, 4, 1};

constexpr int page_block_bytes(int section) {
  return kPersonsPerSection[section] * kCopiesPerSection[section] * kCopyBlockBytes;
}
constexpr int section_buffer_bytes(int section) { return kPagesPerSection[section] * page_block_bytes(section); }

inline constexpr std::array<int, kSections> kSectionBufferBytes{
    section_buffer_bytes(0), section_buffer_bytes(1), section_buffer_bytes(2), section_buffer_bytes(3),
    section_buffer_bytes(4)};
static_assert(kSectionBufferBytes[0] == 1500 && kSectionBufferBytes[1] == 12000 &&
              kSectionBufferBytes[2] == 25200 && kSectionBufferBytes[3] == 14400 &&
              kSectionBufferBytes[4] == 1200);

enum FieldType : int16_t { kAlpha = 0, kNumber = 1, kCheck = 2, kAmount = 3, kSsNumber = 4 };

// Definition tables of one section.
struct SectionDefinition {
  std::array<std::array<std::array<char, kScreenLineBytes>, kScreenLines>, kMaxPages> screen_text{};
  std::array<std::array<int16_t, kMaxFields>, kMaxPages> row{};
  std::array<std::array<int16_t, kMaxFields>, kMaxPages> col{};
  std::array<std::array<int16_t, kMaxFields>, kMaxPages> type{};
  std::array<std::array<int16_t, kMaxFields>, kMaxPages> length{};
  std::array<std::array<int16_t, kMaxFields + 1>, kMaxPages> offset{};
  std::array<int16_t, kMaxPages> field_count{};
  std::array<std::array<int16_t, 2>, kMaxPages> field_range{};
};

struct FieldStore {
  std::array<uint8_t, kSectionBufferBytes[0]> personal{};
  std::array<uint8_t, kSectionBufferBytes[1]> income{};
  std::array<uint8_t, kSectionBufferBytes[2]> capital_gains{};
  std::array<uint8_t, kSectionBufferBytes[3]> deductions{};
  std::array<uint8_t, kSectionBufferBytes[4]> adjustments{};
  std::array<SectionDefinition, kSections> definitions{};

  // The value buffer of a section.
  uint8_t* buffer(int section);
  const uint8_t* buffer(int section) const;

  // Zero-fills the five value buffers.
  void clear_values();
};

// Byte offset of a value slot within its section buffer, by the store's
// address formula. The coordinates must lie within the section's dimensions
// and `field` within the page's field count.
int value_offset(const FieldStore& store, int section, int page, int person, int copy, int field);

// True when (section, page, person, copy, field) lies inside the store and
// the page defines that field.
bool valid_coordinates(const FieldStore& store, int section, int page, int person, int copy, int field);

// The value text (NUL-terminated) of a field; "" for coordinates outside the store.
const char* value(const FieldStore& store, int section, int page, int person, int copy, int field);

// The value as a view of at most the field's length (a slot that lost its
// terminator still reads safely); empty for coordinates outside the store.
std::string_view value_view(const FieldStore& store, int section, int page, int person, int copy, int field);

// Stores a value, cut to the field's length. Does nothing for coordinates
// outside the store.
void set_value(FieldStore& store, int section, int page, int person, int copy, int field, std::string_view text);

}  // namespace fiscora::store
