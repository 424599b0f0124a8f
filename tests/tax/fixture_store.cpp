/*
 * Builds the store the computation tests start from and gives short ways to fill it in and run it.
 * The definition tables are laid out first, the tests then set fields, and the stages run last on
 * the same store and results.
 */
#include "tests/tax/fixture_store.h"

#include "tax/compute_section.h"

namespace fiscora::tax::testing {

void define_uniform_pages(store::FieldStore& store, int fields, int length) {
  for (int section = 0; section < store::kSections; ++section) {
    store::SectionDefinition& def = store.definitions[section];
    for (int page = 0; page < store::kPagesPerSection[section]; ++page) {
      def.field_count[page] = static_cast<int16_t>(fields);
      def.field_range[page] = {0, static_cast<int16_t>(fields - 1)};
      for (int f = 0; f < fields; ++f) {
        def.type[page][f] = store::kAlpha;
        def.length[page][f] = static_cast<int16_t>(length);
        // One byte follows each field, so length 12 gives offsets 0, 13, 26 and, for 22 fields, a
        // closing offset of 286.
        def.offset[page][f] = static_cast<int16_t>(f * (length + 1));
      }
      def.offset[page][fields] = static_cast<int16_t>(fields * (length + 1));
    }
  }
  // The line 6c pages carry each child's year of birth and student or
  // disabled letter behind the rows: all 30 fields, shorter ones.
  store::SectionDefinition& personal = store.definitions[0];
  // Must follow the uniform loop, whose entries it replaces. Thirty fields of 9 characters plus
  // one byte fill 300 bytes exactly.
  for (int page = 2; page <= 4; ++page) {
    personal.field_count[page] = store::kMaxFields;
    personal.field_range[page] = {0, store::kMaxFields - 1};
    for (int f = 0; f < store::kMaxFields; ++f) {
      personal.type[page][f] = store::kAlpha;
      personal.length[page][f] = kChildPageFieldLength;
      personal.offset[page][f] = static_cast<int16_t>(f * (kChildPageFieldLength + 1));
    }
    personal.offset[page][store::kMaxFields] = static_cast<int16_t>(store::kMaxFields * (kChildPageFieldLength + 1));
  }
}

void Return::status(int filing_status) {
  // Entry 0 only pads the table, and status 5 goes to field 5, not 4. An earlier mark is not
  // cleared.
  constexpr int kBoxField[] = {0, 0, 1, 2, 3, 5};
  personal(1, kBoxField[filing_status], "X");
}

void Return::single_self() {
  status(1);
  personal(2, 0, "X");
}

void Return::run_to(int last) {
  // `last` is included, and a negative one runs nothing.
  for (int16_t section = 0; section <= last; ++section) compute_section(section, *store, *results);
}

}  // namespace fiscora::tax::testing
