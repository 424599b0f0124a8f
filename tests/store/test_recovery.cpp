#include "store/recovery.h"

#include <string>

#include <gtest/gtest.h>

#include "store/return_file_format.h"
#include "store_test_util.h"

namespace fiscora::store {
namespace {

using testing::file_bytes;
using testing::write_bytes;

class Recovery : public testing::ScratchDirectory {};

TEST_F(Recovery, WritesANewNameEachTimeAndNeverOverAFile) {
  FieldStore store;
  testing::define_page(store, 1, 3, {12, 12});
  set_value(store, 1, 3, 1, 2, 1, "1,234.56");
  std::string expected;
  write_return_data(store, expected);

  write_bytes("fiscora-recovered-2.dat", "someone else's");
  const char* const names[] = {"fiscora-recovered.dat", "fiscora-recovered-1.dat", "fiscora-recovered-3.dat"};
  for (const char* name : names) {
    std::string written;
    ASSERT_EQ(write_recovery_file(store, written), 0);
    EXPECT_EQ(written, name);
    EXPECT_EQ(file_bytes(name), expected);
  }
  EXPECT_EQ(file_bytes("fiscora-recovered-2.dat"), "someone else's");

  FieldStore read_back;
  read_back.definitions = store.definitions;
  EXPECT_TRUE(read_return_data(read_back, file_bytes("fiscora-recovered.dat"), nullptr).accepted);
  EXPECT_EQ(value_view(read_back, 1, 3, 1, 2, 1), "1,234.56");
}

TEST_F(Recovery, FailsWhenTheDirectoryCannotTakeAFile) {
  FieldStore store;
  testing::define_page(store, 0, 0, {10});
  set_value(store, 0, 0, 0, 0, 0, "Ann");
  std::string written = "stale";
  EXPECT_EQ(write_recovery_file(store, written, "no-such-directory"), -1);
  EXPECT_EQ(written, "");
  std::filesystem::create_directory("sub");
  EXPECT_EQ(write_recovery_file(store, written, "sub"), 0);
  EXPECT_EQ(written, "sub/fiscora-recovered.dat");
}

// Only values the return data file lists count as entries: an empty store,
// and one that holds only the social security number copied to an Income
// page or a "0.00", leave no file.
TEST_F(Recovery, NoFileWithoutEntries) {
  FieldStore store;
  testing::define_page(store, 1, 0, {11, 12});
  testing::define_page(store, 0, 0, {10});
  std::string written = "stale";
  EXPECT_EQ(write_recovery_file(store, written), 1);
  set_value(store, 1, 0, 0, 0, 0, "123-45-6789");
  set_value(store, 1, 0, 0, 1, 1, "0.00");
  EXPECT_EQ(write_recovery_file(store, written), 1);
  EXPECT_EQ(written, "");
  EXPECT_TRUE(testing::directory_entries(".").empty());
  set_value(store, 0, 0, 0, 0, 0, "Bo");
  EXPECT_EQ(write_recovery_file(store, written), 0);
  EXPECT_EQ(written, "fiscora-recovered.dat");
}

}  // namespace
}  // namespace fiscora::store
