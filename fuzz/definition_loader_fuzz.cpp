// Fuzz target: any text as a section definition file. The first byte picks
// the section; the tables must keep their limits whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "store/definition_loader.h"

using namespace fiscora::store;

namespace {
void check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static auto store = std::make_unique<FieldStore>();
  const int section = data[0] % (kSections + 1);  // 5 is outside the store
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  load_section_definition_text(*store, text, section);
  if (section >= kSections) return 0;
  const SectionDefinition& def = store->definitions[section];
  for (int p = 0; p < kMaxPages; ++p) {
    const int count = def.field_count[p];
    check(count >= 0 && count <= kMaxFields);
    check(p < kPagesPerSection[section] || count == 0);
    check(def.field_range[p][0] >= 0 && def.field_range[p][0] < kMaxFields);
    check(def.field_range[p][1] >= 0 && def.field_range[p][1] < kMaxFields);
    if (count > 0) {
      check(def.offset[p][0] == 0);
      for (int f = 1; f <= count; ++f) check(def.offset[p][f] == def.offset[p][f - 1] + def.length[p][f - 1] + 1);
      check(def.offset[p][count] <= kCopyBlockBytes);
      for (int f = 0; f < count; ++f) check(valid_coordinates(*store, section, p, 0, 0, f));
    }
    for (int line = 0; line < kScreenLines; ++line)
      check(std::memchr(def.screen_text[p][line].data(), '\0', kScreenLineBytes) != nullptr);
  }
  return 0;
}
