/*
 * Checks how section, page, person, copy and field become a byte offset in a FieldStore, and how
 * values are cut, read and cleared there. Tests that write values define the page first, since
 * coordinates on an undefined page are refused. Raw buffer bytes are compared too, because value()
 * would not show what lies behind a terminator.
 */
#include "store/field_store.h"

#include <cstring>

#include <gtest/gtest.h>

#include "store_test_util.h"

namespace fiscora::store {
namespace {

using testing::define_page;

TEST(FieldStore, AddressFormulaUsesPageBlockPersonStrideAndCopyBlock) {
  FieldStore store;
  define_page(store, 1, 2, {9, 20});  // field 1 at offset 10
  // Two pages of 2400, one person of 1200, three copies of 300 and field 1's offset give 6910; the
  // offset is field 0's width of 9 plus its terminator.
  EXPECT_EQ(value_offset(store, 1, 2, 1, 3, 1), 2 * 2400 + 1200 + 900 + 10);

  define_page(store, 2, 1, {5});
  EXPECT_EQ(value_offset(store, 2, 1, 0, 13, 0) - 4200, 3900);  // last Capital Gains copy
  EXPECT_EQ(value_offset(store, 3, 11, 0, 3, 0), 11 * 1200 + 900);
}

TEST(FieldStore, ValueOfFullLengthKeepsItsTerminatorInsideTheSlot) {
  FieldStore store;
  define_page(store, 0, 0, {3, 4});
  // Field 1 is filled first so that a spill from the overlong field 0 would damage it. The slots
  // take bytes 0-3 and 4-8, terminators included.
  set_value(store, 0, 0, 0, 0, 1, "WXYZ");
  set_value(store, 0, 0, 0, 0, 0, "abcdef");  // cut to 3
  EXPECT_STREQ(value(store, 0, 0, 0, 0, 0), "abc");
  EXPECT_STREQ(value(store, 0, 0, 0, 0, 1), "WXYZ");
  EXPECT_EQ(store.personal[3], 0);
  EXPECT_EQ(store.personal[8], 0);

  set_value(store, 0, 0, 0, 0, 1, "Q");  // a shorter value leaves nothing of the longer one
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 1), "Q");
  // Byte 6 held the Y; "Q" and its terminator need only bytes 4 and 5.
  EXPECT_EQ(store.personal[6], 0);
}

TEST(FieldStore, CoordinatesOutsideTheStoreReadEmptyAndAreNeverWritten) {
  FieldStore store;
  define_page(store, 1, 0, {10, 10});
  const FieldStore before = store;
  struct Case {
    int section, page, person, copy, field;
  };
  for (const Case c : {Case{-1, 0, 0, 0, 0}, Case{5, 0, 0, 0, 0}, Case{1, 5, 0, 0, 0}, Case{1, -1, 0, 0, 0},
                       Case{1, 0, 2, 0, 0}, Case{0, 0, 1, 0, 0}, Case{1, 0, 0, 4, 0}, Case{1, 0, 0, 0, 2},
                       Case{1, 0, 0, 0, -1}, Case{1, 1, 0, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.section << ' ' << c.page << ' ' << c.person << ' ' << c.copy << ' '
                                      << c.field);
    EXPECT_FALSE(valid_coordinates(store, c.section, c.page, c.person, c.copy, c.field));
    set_value(store, c.section, c.page, c.person, c.copy, c.field, "x");
    EXPECT_STREQ(value(store, c.section, c.page, c.person, c.copy, c.field), "");
  }
  EXPECT_EQ(std::memcmp(&store, &before, sizeof store), 0);
}

TEST(FieldStore, SlotReachingPastTheCopyBlockIsRefused) {
  FieldStore store;
  define_page(store, 0, 0, {10});
  store.definitions[0].offset[0][0] = 295;  // tables not written by the loader
  EXPECT_FALSE(valid_coordinates(store, 0, 0, 0, 0, 0));
  // 289 + 10 characters + 1 terminator is exactly the 300-byte block; 295 would end at 306.
  store.definitions[0].offset[0][0] = 289;
  EXPECT_TRUE(valid_coordinates(store, 0, 0, 0, 0, 0));
}

TEST(FieldStore, ClearValuesEmptiesEveryBuffer) {
  FieldStore store;
  for (int s = 0; s < kSections; ++s) std::memset(store.buffer(s), 'x', kSectionBufferBytes[s]);
  store.clear_values();
  for (int s = 0; s < kSections; ++s)
    for (int i = 0; i < kSectionBufferBytes[s]; ++i) ASSERT_EQ(store.buffer(s)[i], 0) << s << ' ' << i;
}

}  // namespace
}  // namespace fiscora::store
