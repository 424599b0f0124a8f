#include "store/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "store_test_util.h"

namespace fiscora::store {
namespace {

namespace fs = std::filesystem;
using testing::directory_entries;
using testing::file_bytes;
using testing::write_bytes;

class SaveFile : public testing::ScratchDirectory {};

// Saving through a symbolic link replaces the file the link leads to, in
// that file's own directory, and leaves the link (and every link of a
// chain) in place; a link to a file not there yet makes that file.
TEST_F(SaveFile, ThroughSymbolicLinksTheTargetIsReplaced) {
  fs::create_directories("real");
  fs::create_directories("sub");
  struct Case {
    const char* what;
    const char* link;
    const char* link_to;   // what the link holds
    const char* target;    // the file that must get the text
    const char* second;    // a second link of a chain to `link`, or nullptr
    bool target_exists;
  } cases[] = {
      {"relative, in the current directory", "a.dat", "real/a.dat", "real/a.dat", nullptr, true},
      {"relative, from a subdirectory", "sub/b.dat", "../real/b.dat", "real/b.dat", nullptr, true},
      {"absolute", "c.dat", nullptr, "real/c.dat", nullptr, true},
      {"a chain of two", "d.dat", "real/d.dat", "real/d.dat", "sub/d2.dat", true},
      {"dangling", "e.dat", "real/e-new.dat", "real/e-new.dat", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string to = c.link_to != nullptr ? c.link_to : (fs::current_path() / c.target).string();
    if (c.target_exists) write_bytes(c.target, "old");
    fs::create_symlink(to, c.link);
    std::string saved_through = c.link;
    if (c.second != nullptr) {
      fs::create_symlink("../" + std::string(c.link), c.second);
      saved_through = c.second;
    }
    const auto real_before = directory_entries("real");
    ASSERT_EQ(save_file_safely(saved_through.c_str(), "new text"), FileProblem::kNone);
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_EQ(fs::read_symlink(c.link).string(), to);
    if (c.second != nullptr) {
      EXPECT_TRUE(fs::is_symlink(c.second));
    }
    EXPECT_FALSE(fs::is_symlink(c.target));
    EXPECT_EQ(file_bytes(c.target), "new text");
    auto real_expected = real_before;
    real_expected.insert(fs::path(c.target).filename().string());
    EXPECT_EQ(directory_entries("real"), real_expected);  // no temporary file left
  }
}

TEST_F(SaveFile, LinkLoopAndNonRegularFilesAreRefused) {
  fs::create_symlink("loop2.dat", "loop1.dat");
  fs::create_symlink("loop1.dat", "loop2.dat");
  fs::create_directory("dir.dat");
  ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
  fs::create_symlink("dir.dat", "to-dir.dat");
  const auto entries = directory_entries(".");
  for (const char* name : {"loop1.dat", "dir.dat", "fifo.dat", "to-dir.dat"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(save_file_safely(name, "x"), FileProblem::kNone);
  }
  EXPECT_EQ(directory_entries("."), entries);
  EXPECT_TRUE(fs::is_fifo("fifo.dat"));
}

// The replacement gets the old file's permission bits and, where the user
// may set them (the superuser may), its owner and group.
TEST_F(SaveFile, PermissionsAndOwnerOfTheOldFileStay) {
  write_bytes("mine.dat", "old");
  ASSERT_EQ(chmod("mine.dat", 0640), 0);
  const bool privileged = geteuid() == 0;
  if (privileged) {
    ASSERT_EQ(chown("mine.dat", 65534, 65534), 0);
  }
  fs::create_symlink("mine.dat", "link.dat");
  for (const char* name : {"mine.dat", "link.dat"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(save_file_safely(name, std::string("new ") + name), FileProblem::kNone);
    struct stat info{};
    ASSERT_EQ(stat("mine.dat", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (privileged) {
      EXPECT_EQ(info.st_uid, 65534u);
      EXPECT_EQ(info.st_gid, 65534u);
    } else {
      EXPECT_EQ(info.st_uid, geteuid());
    }
  }
  EXPECT_EQ(file_bytes("mine.dat"), "new link.dat");
}

}  // namespace
}  // namespace fiscora::store
