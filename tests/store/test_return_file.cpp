#include "store/return_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "store/file_io.h"
#include "store/link_rule.h"
#include "store/return_file_format.h"
#include "store_test_util.h"

namespace fiscora::store {
namespace {

namespace fs = std::filesystem;
using testing::define_page;
using testing::directory_entries;
using testing::file_bytes;
using testing::write_bytes;

const std::string kFileText =
    "FSCORA92\r\n"
    "  0  0\r\n"
    "  0  0  0 Ann\r\n"
    "^\r\n";

mode_t mode_of(const char* path) {
  struct stat info{};
  EXPECT_EQ(::stat(path, &info), 0) << path;
  return info.st_mode & 07777;
}

// One run's return file: the state a run keeps, and what it read.
struct OneRun {
  OneRun() { define_page(store, 0, 0, {10, 10}); }
  FileProblem read(const std::string& path) {
    const FileProblem problem = open_return_file(path, opened);
    if (problem == FileProblem::kNone) take_return_file(store, state, opened, path.substr(0, path.size() - 4) + ".bak");
    return problem;
  }
  FileProblem save(const std::string& path) {
    return save_return_file(store, state, path, path.substr(0, path.size() - 4) + ".bak");
  }
  FieldStore store;
  ReturnFileState state;
  OpenedReturnFile opened;
};

class ReturnFileRules : public testing::ScratchDirectory {
 protected:
  void TearDown() override {
    ::umask(old_umask_);
    ScratchDirectory::TearDown();
  }
  mode_t old_umask_ = ::umask(022);
};

// Returns hold social security numbers: a new return and every backup are
// the user's alone whatever the umask says; a return that was there keeps
// its mode, and its backup never opens it to more than the return does.
TEST_F(ReturnFileRules, ModesOfNewReturnsAndBackupsAreThePrivateOnes) {
  struct Case {
    const char* what;
    mode_t return_mode;  // 0: no return there before, one is saved new
    bool older_backup;   // a 0644 backup of an earlier version is there
    mode_t return_after;
    mode_t backup_after;
  } cases[] = {
      {"new return", 0, false, 0600, 0},
      {"private return", 0600, false, 0600, 0600},
      {"return everyone may read", 0644, false, 0644, 0600},
      {"return the group may read", 0640, true, 0640, 0600},
      {"read-only return", 0400, false, 0400, 0400},
      {"private return, older open backup", 0600, true, 0600, 0600},
  };
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    ::umask(mask);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mask == 022 ? ", umask 022" : ", umask 077"));
      fs::remove("ret.dat");
      fs::remove("ret.bak");
      OneRun run;
      if (c.older_backup) {
        write_bytes("ret.bak", "older");
        ASSERT_EQ(::chmod("ret.bak", 0644), 0);
      }
      if (c.return_mode != 0) {
        write_bytes("ret.dat", kFileText);
        ASSERT_EQ(::chmod("ret.dat", c.return_mode), 0);
        ASSERT_EQ(run.read("ret.dat"), FileProblem::kNone);
        EXPECT_EQ(mode_of("ret.bak"), c.backup_after);
        if (c.return_mode & 0200) {
          ASSERT_EQ(run.save("ret.dat"), FileProblem::kNone);
        }
      } else {
        set_value(run.store, 0, 0, 0, 0, 0, "Lee");
        ASSERT_EQ(run.save("ret.dat"), FileProblem::kNone);
        EXPECT_FALSE(fs::exists("ret.bak"));
      }
      EXPECT_EQ(mode_of("ret.dat"), c.return_after);
    }
  }
}

// The rule for symbolic links: anywhere but in a sticky directory everyone
// may write, a link is followed; there only the follower's own links and
// the directory owner's.
TEST(LinkRule, FollowedOnlyWhereNoStrangerCouldHavePlantedIt) {
  constexpr uid_t kMe = 1000;
  constexpr uid_t kOwner = 0;
  constexpr uid_t kStranger = 1001;
  struct Case {
    const char* what;
    mode_t directory_mode;
    uid_t link_owner;
    bool followed;
  } cases[] = {
      {"own directory, stranger's link", 0755, kStranger, true},
      {"world-writable, not sticky", 0777, kStranger, true},
      {"sticky, not world-writable", 01775, kStranger, true},
      {"shared /tmp, my link", 01777, kMe, true},
      {"shared /tmp, the directory owner's link", 01777, kOwner, true},
      {"shared /tmp, a stranger's link", 01777, kStranger, false},
      {"shared, sticky and world-writable only", 01703, kStranger, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct stat link{};
    struct stat directory{};
    link.st_mode = S_IFLNK | 0777;
    link.st_uid = c.link_owner;
    directory.st_mode = S_IFDIR | c.directory_mode;
    directory.st_uid = kOwner;
    EXPECT_EQ(link_may_be_followed(link, directory, kMe), c.followed);
  }
}

// The rule on a real directory: a link made by the user is followed; one
// handed to another user (lchown, which needs the superuser) is not, and
// its target is left alone.
TEST_F(ReturnFileRules, LinksInASharedDirectoryOfTheUser) {
  fs::create_directory("shared");
  ASSERT_EQ(::chmod("shared", 01777), 0);
  write_bytes("mine.dat", kFileText);
  fs::create_symlink("../mine.dat", "shared/own.dat");
  OneRun run;
  set_value(run.store, 0, 0, 0, 0, 0, "Lee");
  ASSERT_EQ(run.save("shared/own.dat"), FileProblem::kNone);
  EXPECT_TRUE(fs::is_symlink("shared/own.dat"));
  EXPECT_NE(file_bytes("mine.dat"), kFileText);
}

TEST_F(ReturnFileRules, LinksInASharedDirectoryOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another user needs the superuser";
  fs::create_directory("shared");
  ASSERT_EQ(::chmod("shared", 01777), 0);
  OneRun run;
  set_value(run.store, 0, 0, 0, 0, 0, "Lee");
  struct Case {
    const char* what;
    uid_t link_owner;
    uid_t directory_owner;
    FileProblem problem;
  } cases[] = {
      {"a stranger's link", 65534, 0, FileProblem::kUnsafeLink},
      {"the directory owner's link", 65533, 65533, FileProblem::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes("victim.dat", kFileText);
    fs::remove("shared/planted.dat");
    fs::create_symlink("../victim.dat", "shared/planted.dat");
    ASSERT_EQ(::lchown("shared/planted.dat", c.link_owner, c.link_owner), 0);
    ASSERT_EQ(::chown("shared", c.directory_owner, c.directory_owner), 0);
    const auto entries = directory_entries(".");
    EXPECT_EQ(run.save("shared/planted.dat"), c.problem);
    if (c.problem != FileProblem::kNone) {
      EXPECT_EQ(file_bytes("victim.dat"), kFileText);
      EXPECT_EQ(directory_entries("."), entries);
    } else {
      EXPECT_NE(file_bytes("victim.dat"), kFileText);
    }
    EXPECT_TRUE(fs::is_symlink("shared/planted.dat"));
  }
}

// Two runs on one file, as two stores in one process: the second learns
// that the first holds it, each learns when the other saved over it, and
// the lock goes with the run that held it.
TEST_F(ReturnFileRules, TwoRunsOnOneFileSeeTheLockAndTheChange) {
  write_bytes("ret.dat", kFileText);
  auto first = std::make_unique<OneRun>();
  ASSERT_EQ(first->read("ret.dat"), FileProblem::kNone);
  EXPECT_FALSE(first->opened.open_elsewhere);
  OneRun second;
  ASSERT_EQ(second.read("ret.dat"), FileProblem::kNone);
  EXPECT_TRUE(second.opened.open_elsewhere);
  EXPECT_EQ(save_target(first->state, "ret.dat"), SaveTarget::kSame);
  EXPECT_EQ(save_target(second.state, "ret.dat"), SaveTarget::kSame);

  set_value(first->store, 0, 0, 0, 0, 1, "Lee");
  ASSERT_EQ(first->save("ret.dat"), FileProblem::kNone);
  EXPECT_EQ(save_target(first->state, "ret.dat"), SaveTarget::kSame);
  EXPECT_EQ(save_target(second.state, "ret.dat"), SaveTarget::kChanged);

  // The first run's lock moved to the file it saved; a third run sees it.
  OneRun third;
  ASSERT_EQ(third.read("ret.dat"), FileProblem::kNone);
  EXPECT_TRUE(third.opened.open_elsewhere);
  third.state.lock.release();
  first.reset();
  OneRun fourth;
  ASSERT_EQ(fourth.read("ret.dat"), FileProblem::kNone);
  EXPECT_FALSE(fourth.opened.open_elsewhere) << "a lock outlived its run";
  EXPECT_EQ(directory_entries("."), (std::set<std::string>{"ret.dat", "ret.bak"}));
}

// Every way another program can change the file is seen, down to a rewrite
// of the same size that keeps the modification time.
TEST_F(ReturnFileRules, ChangeCheckSeesEveryKindOfChange) {
  const std::string same_size = "FSCORA92\r\n  0  0\r\n  0  0  0 Bob\r\n^\r\n";
  struct Case {
    const char* what;
    void (*change)(const std::string& same_size);
    SaveTarget target;
  } cases[] = {
      {"untouched", [](const std::string&) {}, SaveTarget::kSame},
      {"same size and time, other bytes",
       [](const std::string& text) {
         struct stat before{};
         ::stat("ret.dat", &before);
         const int fd = ::open("ret.dat", O_WRONLY);
         ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
         ::close(fd);
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, "ret.dat", times, 0), 0);
       },
       SaveTarget::kChanged},
      {"touched", [](const std::string&) {
         const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, "ret.dat", times, 0), 0);
       },
       SaveTarget::kChanged},
      {"grown", [](const std::string&) { write_bytes("ret.dat", kFileText + "  0  0  1 x\r\n"); }, SaveTarget::kChanged},
      {"replaced by another file",
       [](const std::string&) {
         write_bytes("new.dat", kFileText);
         fs::rename("new.dat", "ret.dat");
       },
       SaveTarget::kChanged},
      {"removed", [](const std::string&) { fs::remove("ret.dat"); }, SaveTarget::kNew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes("ret.dat", kFileText);
    OneRun run;
    ASSERT_EQ(run.read("ret.dat"), FileProblem::kNone);
    c.change(same_size);
    EXPECT_EQ(save_target(run.state, "ret.dat"), c.target);
    // Another existing file is never the run's, until the run saved to it.
    write_bytes("other.dat", "someone's");
    EXPECT_EQ(save_target(run.state, "other.dat"), SaveTarget::kOtherFile);
    ASSERT_EQ(run.save("other.dat"), FileProblem::kNone);
    EXPECT_EQ(save_target(run.state, "other.dat"), SaveTarget::kSame);
    fs::remove("other.dat");
  }
  OneRun nothing_read;
  write_bytes("ret.dat", kFileText);
  EXPECT_EQ(save_target(nothing_read.state, "ret.dat"), SaveTarget::kOtherFile);
  EXPECT_EQ(save_target(nothing_read.state, "none.dat"), SaveTarget::kNew);
}

// A return that cannot be read whole is refused before anything is taken:
// the store, the file and the directory stay as they were.
TEST_F(ReturnFileRules, ReturnsTooLongOrTooLargeAreRefusedWhole) {
  const auto lines = [](int count) {
    std::string text = "FSCORA92\r\n  0  0\r\n";
    for (int i = 2; i < count - 1; ++i) text += "  0  0  0 Ann\r\n";
    return text + "^\r\n";
  };
  struct Case {
    const char* what;
    std::string text;
    FileProblem problem;
  } cases[] = {
      {"2,000 lines", lines(2000), FileProblem::kNone},
      {"2,001 lines", lines(2001), FileProblem::kTooManyLines},
      {"2,100 lines", lines(2100), FileProblem::kTooManyLines},
      {"1,999 lines, one of them in two pieces", lines(1999) + std::string(100, 'x') + "\r\n", FileProblem::kTooManyLines},
      {"1 MiB", "FSCORA92\r\n" + std::string(kMaxReturnFileBytes - 10, '\n'), FileProblem::kTooManyLines},
      {"over 1 MiB", "FSCORA92\r\n" + std::string(kMaxReturnFileBytes - 9, 'x'), FileProblem::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("ret.bak");
    write_bytes("ret.dat", c.text);
    const auto entries = directory_entries(".");
    OneRun run;
    EXPECT_EQ(run.read("ret.dat"), c.problem);
    if (c.problem == FileProblem::kNone) continue;
    EXPECT_EQ(value_view(run.store, 0, 0, 0, 0, 0), "");
    EXPECT_TRUE(run.state.path.empty());
    EXPECT_FALSE(run.state.lock.holding());
    EXPECT_EQ(file_bytes("ret.dat"), c.text);
    EXPECT_EQ(directory_entries("."), entries);
  }
}

// A return with a second name is written in place, so that both names see
// the new text, once the old one is complete in the backup.
TEST_F(ReturnFileRules, AReturnWithTwoNamesIsWrittenInPlace) {
  write_bytes("ret.dat", kFileText);
  fs::create_hard_link("ret.dat", "also.dat");
  ASSERT_EQ(::chmod("ret.dat", 0640), 0);
  OneRun run;
  ASSERT_EQ(run.read("ret.dat"), FileProblem::kNone);
  set_value(run.store, 0, 0, 0, 0, 1, "Lee");
  struct stat before{};
  ASSERT_EQ(::stat("ret.dat", &before), 0);
  fs::remove("ret.bak");
  ASSERT_EQ(run.save("ret.dat"), FileProblem::kNone);
  std::string expected;
  write_return_data(run.store, expected);
  EXPECT_EQ(file_bytes("ret.dat"), expected);
  EXPECT_EQ(file_bytes("also.dat"), expected);
  EXPECT_EQ(file_bytes("ret.bak"), kFileText);
  EXPECT_EQ(mode_of("ret.bak"), 0600u);
  struct stat after{};
  ASSERT_EQ(::stat("ret.dat", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(save_target(run.state, "ret.dat"), SaveTarget::kSame);
  EXPECT_EQ(directory_entries("."), (std::set<std::string>{"ret.dat", "also.dat", "ret.bak"}));
}

}  // namespace
}  // namespace fiscora::store
