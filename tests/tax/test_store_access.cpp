#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "tax/store_access.h"
#include "tests/tax/fixture_store.h"

namespace fiscora::tax {
namespace {

// The computation's reader must see exactly what the store's own accessor
// sees, also for definition tables that the loader would never write.
template <int Section>
void expect_reader_agrees(const store::FieldStore& s) {
  const SectionReader<Section> in{s};
  for (int page = -1; page <= store::kMaxPages; ++page) {
    for (int person = -1; person <= 2; ++person) {
      for (int copy = -1; copy <= store::kCopiesPerSection[Section]; ++copy) {
        for (int field = -1; field <= store::kMaxFields; ++field) {
          const std::string_view expected = store::value_view(s, Section, page, person, copy, field);
          ASSERT_EQ(in.text(page, person, copy, field), expected)
              << "section " << Section << " page " << page << " person " << person << " copy " << copy
              << " field " << field;
          ASSERT_EQ(in.amount(page, person, copy, field), parse_amount(std::string(expected).c_str()));
        }
      }
    }
  }
}

TEST(SectionReader, AgreesWithTheStoreAccessor) {
  testing::Return r;
  auto& s = *r.store;
  // Odd definitions: a negative and a too-large count, a negative offset, a
  // negative length, a slot that would leave its copy block, a full-length
  // value without room for anything after it.
  s.definitions[1].field_count[2] = -4;
  s.definitions[2].field_count[3] = 40;
  s.definitions[3].offset[1][16] = -2;
  s.definitions[3].length[2][16] = -1;
  s.definitions[4].offset[3][5] = 290;
  s.definitions[0].offset[2][21] = 299;
  s.definitions[0].length[2][21] = 0;
  int n = 0;
  for (int section = 0; section < store::kSections; ++section) {
    for (int page = 0; page < store::kPagesPerSection[section]; ++page) {
      for (int person = 0; person < store::kPersonsPerSection[section]; ++person) {
        for (int copy = 0; copy < store::kCopiesPerSection[section]; ++copy) {
          for (int field = 0; field < testing::kFixtureFields; field += 3) {
            const char* texts[] = {"1,234.56", "(7.00)", "X", "Name", "123456789012"};
            r.set(section, page, person, copy, field, texts[n++ % 5]);
          }
        }
      }
    }
  }
  expect_reader_agrees<0>(s);
  expect_reader_agrees<1>(s);
  expect_reader_agrees<2>(s);
  expect_reader_agrees<3>(s);
  expect_reader_agrees<4>(s);
}

}  // namespace
}  // namespace fiscora::tax
