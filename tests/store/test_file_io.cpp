#include "store/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/file_calls.h"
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

// The save's system calls with one of them made to fail, once, and every
// call noted in order.
enum class Step { kNone, kWrite, kFsyncFile, kRename, kFsyncDirectory };

struct FaultyCalls {
  static inline Step failing = Step::kNone;
  static inline int passing_first = 0;  // calls of the failing step that still pass
  static inline std::vector<Step> made;

  static bool fails(Step step) {
    made.push_back(step);
    if (failing != step || passing_first-- > 0) return false;
    failing = Step::kNone;
    errno = step == Step::kWrite ? ENOSPC : EIO;
    return true;
  }
  static ssize_t write(int fd, const void* data, size_t size) {
    return fails(Step::kWrite) ? -1 : ::write(fd, data, size);
  }
  static int fsync_file(int fd) { return fails(Step::kFsyncFile) ? -1 : ::fsync(fd); }
  static int rename(const char* from, const char* to) { return fails(Step::kRename) ? -1 : std::rename(from, to); }
  static int fsync_directory(int fd) { return fails(Step::kFsyncDirectory) ? -1 : ::fsync(fd); }
  static constexpr FileCalls kCalls = {write, fsync_file, rename, fsync_directory};
};

class FaultySave : public SaveFile {
 protected:
  void SetUp() override {
    SaveFile::SetUp();
    FaultyCalls::failing = Step::kNone;
    FaultyCalls::made.clear();
  }
  ReplacedFileCalls calls_{FaultyCalls::kCalls};
};

// Every step of putting the new text on the disk, made to fail in turn:
// the save says so, and the old file (or the absence of one) is as before,
// without a temporary file beside it. A file with two names is written in
// place; a failure there puts the old text back.
TEST_F(FaultySave, EachStepThatFailsLeavesTheOldFile) {
  struct Case {
    const char* what;
    Step failing;
    bool old_file;
    bool two_names;
    FileProblem problem;
    int passing_first = 0;
  } cases[] = {
      {"write, replacing", Step::kWrite, true, false, FileProblem::kDiskFull},
      {"fsync of the file, replacing", Step::kFsyncFile, true, false, FileProblem::kInputOutput},
      {"rename, replacing", Step::kRename, true, false, FileProblem::kInputOutput},
      {"fsync of the directory, replacing", Step::kFsyncDirectory, true, false, FileProblem::kInputOutput},
      {"write, new file", Step::kWrite, false, false, FileProblem::kDiskFull},
      {"fsync of the file, new file", Step::kFsyncFile, false, false, FileProblem::kInputOutput},
      {"rename, new file", Step::kRename, false, false, FileProblem::kInputOutput},
      {"fsync of the directory, new file", Step::kFsyncDirectory, false, false, FileProblem::kInputOutput},
      {"write of the copy of a file with two names", Step::kWrite, true, true, FileProblem::kDiskFull},
      {"write in place", Step::kWrite, true, true, FileProblem::kDiskFull, 1},
      {"fsync in place", Step::kFsyncFile, true, true, FileProblem::kInputOutput, 1},
  };
  const std::string old_text = "FSCORA92\r\n  0  0\r\n  0  0  0 earlier\r\n^\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("d");
    fs::create_directory("d");
    if (c.old_file) write_bytes("d/ret.dat", old_text);
    if (c.two_names) fs::create_hard_link("d/ret.dat", "d/other-name.dat");
    const auto entries = directory_entries("d");
    SaveOptions options;
    options.copy_before_in_place = "d/ret.bak";
    FaultyCalls::failing = c.failing;
    FaultyCalls::passing_first = c.passing_first;
    EXPECT_EQ(save_file_safely("d/ret.dat", "FSCORA92\r\n^\r\n", options), c.problem);
    EXPECT_EQ(FaultyCalls::failing, Step::kNone) << "the step was never taken";
    EXPECT_EQ(fs::exists("d/ret.dat"), c.old_file);
    if (c.old_file) {
      EXPECT_EQ(file_bytes("d/ret.dat"), old_text);
    }
    auto expected = entries;
    if (c.passing_first > 0) {
      expected.insert("ret.bak");  // the old text, kept before the file is written over
      EXPECT_EQ(file_bytes("d/ret.bak"), old_text);
    }
    if (c.two_names) {
      EXPECT_EQ(file_bytes("d/other-name.dat"), old_text);
    }
    EXPECT_EQ(directory_entries("d"), expected);
  }
}

// The new text is on the disk before its name replaces the old file's, and
// the name before the save counts as done.
TEST_F(FaultySave, TheFileIsFlushedBeforeTheRenameAndTheDirectoryAfter) {
  write_bytes("ret.dat", "old");
  ASSERT_EQ(save_file_safely("ret.dat", "new"), FileProblem::kNone);
  const auto& made = FaultyCalls::made;
  const auto at = [&](Step step) { return std::find(made.begin(), made.end(), step) - made.begin(); };
  ASSERT_LT(at(Step::kFsyncDirectory), static_cast<long>(made.size()));
  EXPECT_LT(at(Step::kWrite), at(Step::kFsyncFile));
  EXPECT_LT(at(Step::kFsyncFile), at(Step::kRename));
  EXPECT_LT(at(Step::kRename), at(Step::kFsyncDirectory));
  EXPECT_EQ(file_bytes("ret.dat"), "new");
}

}  // namespace
}  // namespace fiscora::store
