/*
 * Finds a field's text inside the flat section buffers and reads or writes it there. The readers
 * and the writer share one address check, which yields -1 for a bad coordinate, an undefined field
 * or a slot that leaves its block; they then give empty text or write nothing. Addresses rest on
 * the offsets and lengths in the definition tables, so a section's definition has to be loaded
 * before its values can be reached.
 */
#include "store/field_store.h"

#include <algorithm>
#include <cstring>

namespace fiscora::store {

uint8_t* FieldStore::buffer(int section) {
  switch (section) {
    case 0: return personal.data();
    case 1: return income.data();
    case 2: return capital_gains.data();
    case 3: return deductions.data();
    case 4: return adjustments.data();
    default: return nullptr;
  }
}

const uint8_t* FieldStore::buffer(int section) const { return const_cast<FieldStore*>(this)->buffer(section); }

void FieldStore::clear_values() {
  personal.fill(0);
  income.fill(0);
  capital_gains.fill(0);
  deductions.fill(0);
  adjustments.fill(0);
}

// Section 1 has page blocks of 2 x 4 x 300 = 2400 bytes, so page 1, person 1, copy 2 and a field
// offset of 10 give 2400 + 1200 + 600 + 10 = 4210.
int value_offset(const FieldStore& store, int section, int page, int person, int copy, int field) {
  return page * page_block_bytes(section) + person * kPersonStride + copy * kCopyBlockBytes +
         store.definitions[section].offset[page][field];
}

namespace {

// The byte offset of a field's value in its section buffer, or -1 when the
// coordinates lie outside the store or the page does not define the field.
// The loader keeps every slot inside its copy block; tables set by other
// means are checked here so that no address leaves the block.
int checked_offset(const FieldStore& store, int section, int page, int person, int copy, int field) {
  // The cast turns a negative number into a huge one, so one comparison covers both ends. The
  // section comes first because it indexes the tables below.
  if (static_cast<unsigned>(section) >= static_cast<unsigned>(kSections)) return -1;
  if (static_cast<unsigned>(page) >= static_cast<unsigned>(kPagesPerSection[section]) ||
      static_cast<unsigned>(person) >= static_cast<unsigned>(kPersonsPerSection[section]) ||
      static_cast<unsigned>(copy) >= static_cast<unsigned>(kCopiesPerSection[section])) {
    return -1;
  }
  const SectionDefinition& def = store.definitions[section];
  const int count = std::min<int>(def.field_count[page], kMaxFields);
  if (field < 0 || field >= count) return -1;
  const int offset = def.offset[page][field];
  const int length = def.length[page][field];
  // The 1 is the NUL: at offset 290 a length of 9 just fits, 10 does not.
  if (offset < 0 || length < 0 || offset + length + 1 > kCopyBlockBytes) return -1;
  return page * page_block_bytes(section) + person * kPersonStride + copy * kCopyBlockBytes + offset;
}

}  // namespace

bool valid_coordinates(const FieldStore& store, int section, int page, int person, int copy, int field) {
  return checked_offset(store, section, page, person, copy, field) >= 0;
}

const char* value(const FieldStore& store, int section, int page, int person, int copy, int field) {
  const int at = checked_offset(store, section, page, person, copy, field);
  if (at < 0) return "";
  return reinterpret_cast<const char*>(store.buffer(section) + at);
}

std::string_view value_view(const FieldStore& store, int section, int page, int person, int copy, int field) {
  const int at = checked_offset(store, section, page, person, copy, field);
  if (at < 0) return {};
  const char* text = reinterpret_cast<const char*>(store.buffer(section) + at);
  return {text, strnlen(text, static_cast<size_t>(store.definitions[section].length[page][field]))};
}

void set_value(FieldStore& store, int section, int page, int person, int copy, int field, std::string_view text) {
  const int at = checked_offset(store, section, page, person, copy, field);
  if (at < 0) return;
  const size_t length = static_cast<size_t>(store.definitions[section].length[page][field]);
  uint8_t* slot = store.buffer(section) + at;
  const size_t n = std::min(text.size(), length);
  std::memcpy(slot, text.data(), n);
  // Clears the rest of the slot and its NUL, so that no tail of a longer old value stays: "abc" in
  // a field of length 5 is followed by 3 zeros.
  std::memset(slot + n, 0, length + 1 - n);
}

}  // namespace fiscora::store
