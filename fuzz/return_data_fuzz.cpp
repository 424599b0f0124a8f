// Fuzz target: any text as a return data file, read into a store whose
// pages hold up to 30 fields. The store must stay in its limits, and what
// was read must survive a save and a read: every value the writer lists
// comes back as it stood (up to a carriage return or line feed), and every
// other slot comes back empty.
//
// The stores and their page tables are made once per process; per input
// there is one read, one save and one read of the saved text, and only the
// pages the input put values into are looked at and cleared again.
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

int block_offset(int s, int p, int q, int k) {
  return p * page_block_bytes(s) + q * kPersonStride + k * kCopyBlockBytes;
}

// A slot's text as a line can carry it.
std::string_view listed(const uint8_t* block, const SectionDefinition& def, int p, int f) {
  const char* slot = reinterpret_cast<const char*>(block + def.offset[p][f]);
  const std::string_view text(slot, strnlen(slot, static_cast<size_t>(def.length[p][f])));
  return text.substr(0, text.find_first_of("\r\n"));
}

// The writer's rule: a copy block is listed when a field (field 0 of an
// Income page not counted) is neither empty nor "0.00".
bool holds_data(const uint8_t* block, const SectionDefinition& def, int s, int p) {
  for (int f = s == 1 ? 1 : 0; f < def.field_count[p]; ++f) {
    const std::string_view v = listed(block, def, p, f);
    if (!v.empty() && v != "0.00") return true;
  }
  return false;
}

void clear_page(FieldStore& store, int s, int p) {
  std::memset(store.buffer(s) + p * page_block_bytes(s), 0, static_cast<size_t>(page_block_bytes(s)));
}

struct Stores {
  std::unique_ptr<FieldStore> read = std::make_unique<FieldStore>();
  std::unique_ptr<FieldStore> again = std::make_unique<FieldStore>();
  std::string backup;
  std::string saved;
  Stores() {
    define_pages(*read);
    again->definitions = read->definitions;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Stores stores;
  FieldStore& store = *stores.read;
  FieldStore& again = *stores.again;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const ReadOutcome outcome = read_return_data(store, text, &stores.backup);
  check(outcome.lines <= kReturnMaxLines);
  check(stores.backup.size() <= text.size());
  check(outcome.accepted || (stores.backup.empty() && outcome.values == 0));

  write_return_data(store, stores.saved);
  const ReadOutcome reread = read_return_data(again, stores.saved, nullptr);
  check(reread.accepted && reread.skipped == 0);

  int listed_values = 0;
  for (int s = 0; s < kSections; ++s) {
    const uint16_t pages = outcome.pages_with_values[s];
    // The saved text puts values only where the input did.
    check((reread.pages_with_values[s] & ~pages) == 0);
    if (pages == 0) continue;
    const SectionDefinition& def = store.definitions[s];
    for (int p = 0; p < kPagesPerSection[s]; ++p) {
      if ((pages & (1u << p)) == 0) continue;
      for (int q = 0; q < kPersonsPerSection[s]; ++q)
        for (int k = 0; k < kCopiesPerSection[s]; ++k) {
          const uint8_t* original = store.buffer(s) + block_offset(s, p, q, k);
          const uint8_t* back = again.buffer(s) + block_offset(s, p, q, k);
          const bool block_listed = holds_data(original, def, s, p);
          for (int f = 0; f < def.field_count[p]; ++f) {
            // Every value keeps its terminator inside its slot.
            const size_t length = static_cast<size_t>(def.length[p][f]);
            check(std::memchr(original + def.offset[p][f], '\0', length + 1) != nullptr);
            const std::string_view sent = listed(original, def, p, f);
            const bool written = block_listed && !sent.empty() && sent != "0.00" && sent != "99";
            const char* came_back = reinterpret_cast<const char*>(back + def.offset[p][f]);
            if (written) {
              ++listed_values;
              check(sent == came_back);
            } else {
              check(came_back[0] == '\0');
            }
          }
        }
      clear_page(store, s, p);
      clear_page(again, s, p);
    }
  }
  check(reread.values == listed_values);
  return 0;
}
