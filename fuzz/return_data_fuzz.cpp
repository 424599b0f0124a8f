// Fuzz target: any text as a return data file, read into a store whose
// pages hold up to 30 fields. The store must stay in its limits, and what
// was read must survive a save and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "store/return_file_format.h"

using namespace fiscora::store;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Pages of varied shape: some empty, lengths 1..40, as many fields as fit.
void define_pages(FieldStore& store) {
  for (int s = 0; s < kSections; ++s)
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      SectionDefinition& def = store.definitions[s];
      const int wanted = (s * 7 + p * 5) % (kMaxFields + 1);
      int end = 0;
      int f = 0;
      for (; f < wanted; ++f) {
        const int length = 1 + (s * 11 + p * 3 + f * 7) % 40;
        if (end + length + 1 > kCopyBlockBytes) break;
        def.length[p][f] = static_cast<int16_t>(length);
        def.offset[p][f] = static_cast<int16_t>(end);
        end += length + 1;
      }
      def.offset[p][f] = static_cast<int16_t>(end);
      def.field_count[p] = static_cast<int16_t>(f);
    }
}

// Calls fn(slot, other_slot, length) for every field slot of both stores
// (same definitions), addressed directly: the tables here are well formed.
template <typename Fn>
void for_each_slot(const FieldStore& a, const FieldStore& b, Fn fn) {
  for (int s = 0; s < kSections; ++s)
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      const SectionDefinition& def = a.definitions[s];
      for (int q = 0; q < kPersonsPerSection[s]; ++q)
        for (int k = 0; k < kCopiesPerSection[s]; ++k) {
          const int block = p * page_block_bytes(s) + q * kPersonStride + k * kCopyBlockBytes;
          for (int f = 0; f < def.field_count[p]; ++f) {
            const int at = block + def.offset[p][f];
            fn(reinterpret_cast<const char*>(a.buffer(s) + at), reinterpret_cast<const char*>(b.buffer(s) + at),
               static_cast<size_t>(def.length[p][f]));
          }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto store = [] {
    auto s = std::make_unique<FieldStore>();
    define_pages(*s);
    return s;
  }();
  static auto again = std::make_unique<FieldStore>();
  store->clear_values();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string backup;
  const ReadOutcome outcome = read_return_data(*store, text, &backup);
  check(outcome.lines <= kReturnMaxLines);
  check(backup.size() <= text.size());
  check(outcome.accepted || (backup.empty() && outcome.values == 0));

  // Every value keeps its terminator inside its slot.
  for_each_slot(*store, *store, [](const char* slot, const char*, size_t length) {
    check(std::memchr(slot, '\0', length + 1) != nullptr);
  });

  // Saved and read back, every value comes back as far as a line holds it
  // (up to a carriage return or line feed). A second save is a fixed point:
  // the first may still list a page whose only data were "99" values.
  std::string first;
  write_return_data(*store, first);
  again->definitions = store->definitions;
  again->clear_values();
  check(read_return_data(*again, first, nullptr).skipped == 0);
  for_each_slot(*again, *store, [](const char* back, const char* original, size_t) {
    if (back[0] == '\0') return;
    std::string_view sent(original);
    sent = sent.substr(0, sent.find_first_of("\r\n"));
    check(sent == back);
  });
  std::string second;
  write_return_data(*again, second);
  again->clear_values();
  const ReadOutcome third_read = read_return_data(*again, second, nullptr);
  check(third_read.accepted && third_read.skipped == 0);
  std::string third;
  write_return_data(*again, third);
  check(second == third);
  return 0;
}
