/*
 * Checks the recovery file that keeps a user's entries: how it is named, what mode it gets, where
 * it goes, and how it is found and read back. The tests follow one path: recovery_places() and
 * recovery_mode() supply the places and the mode, keep_entries() tries the places in turn,
 * find_recovery_file() picks the file to offer and read_recovery_file() loads it. Relative names
 * depend on the working directory, and several tests also change the umask, the environment or
 * that directory, which belong to the whole process and so are put back.
 */
#include "store/recovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "store/return_file_format.h"
#include "store_test_util.h"

namespace fiscora::store {
namespace {

using testing::file_bytes;
using testing::write_bytes;

class Recovery : public testing::ScratchDirectory {};

// A failed stat gives 07777, which none of the expected modes equals, so a missing file fails the
// comparison instead of passing by chance.
unsigned mode_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 07777u;
}

// Sets the umask for its lifetime.
class Umask {
 public:
  // umask() returns the mask it replaces, so this one call both sets the new mask and saves the
  // old one. The destructor restores it even when an ASSERT leaves the test early.
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }
  // A copy would put the old mask back a second time, at a moment nobody expects.
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t old_;
};

// One listed value is enough for the writer to make a file; an empty store would give 1 and no
// file.
FieldStore store_with_entry() {
  FieldStore store;
  testing::define_page(store, 0, 0, {10});
  set_value(store, 0, 0, 0, 0, 0, "Ann");
  return store;
}

TEST_F(Recovery, WritesANewNameEachTimeAndNeverOverAFile) {
  FieldStore store;
  testing::define_page(store, 1, 3, {12, 12});
  set_value(store, 1, 3, 1, 2, 1, "1,234.56");
  std::string expected;
  write_return_data(store, expected);

  // Takes number 2 beforehand, so the three writes must yield the plain name, then 1, then 3.
  write_bytes("fiscora-recovered-2.dat", "someone else's");
  const char* const names[] = {"fiscora-recovered.dat", "fiscora-recovered-1.dat", "fiscora-recovered-3.dat"};
  for (const char* name : names) {
    std::string written;
    ASSERT_EQ(write_recovery_file(store, written), 0);
    EXPECT_EQ(written, name);
    EXPECT_EQ(mode_of(name), 0600u);
    EXPECT_EQ(file_bytes(name), expected);
  }
  EXPECT_EQ(file_bytes("fiscora-recovered-2.dat"), "someone else's");

  FieldStore read_back;
  // The field tables are not taken from the file; without them the coordinates in it would be
  // refused.
  read_back.definitions = store.definitions;
  EXPECT_TRUE(read_return_data(read_back, file_bytes("fiscora-recovered.dat"), nullptr).accepted);
  EXPECT_EQ(value_view(read_back, 1, 3, 1, 2, 1), "1,234.56");
}

TEST_F(Recovery, FailsWhenTheDirectoryCannotTakeAFile) {
  FieldStore store;
  testing::define_page(store, 0, 0, {10});
  set_value(store, 0, 0, 0, 0, 0, "Ann");
  // A leftover name shows that a failed write empties the string, so a caller cannot report a file
  // that was not made.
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
  // The result 1 means there was nothing to keep, as distinct from 0 for a file written and -1 for
  // a failure.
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

TEST_F(Recovery, CreatedWithExactlyItsModeWhateverTheUmask) {
  const FieldStore store = store_with_entry();
  const struct {
    mode_t umask;
    // Mask 0277 is the telling case: creation alone would turn 0600 into 0400, so the mode has to
    // be set apart from the umask.
    unsigned mode;
  } cases[] = {{022, 0600}, {077, 0600}, {0277, 0600}, {0, 0600}, {022, 0400}};
  for (const auto& c : cases) {
    Umask mask(c.umask);
    std::string written;
    ASSERT_EQ(write_recovery_file(store, written, ".", c.mode), 0);
    EXPECT_EQ(mode_of(written), c.mode) << "umask " << std::oct << c.umask;
    std::filesystem::remove(written);
  }
}

// Never wider than the return it copies, always readable by its owner.
TEST_F(Recovery, ModeNeverWiderThanTheReturn) {
  const struct {
    unsigned return_mode;  // 0: no return file
    // The expected modes equal the return's mode cut to 0600 with owner read added: 0444 gives
    // 0400, and 0200 gives 0600. With no return to copy from, the result is 0600.
    unsigned expected;
  } cases[] = {{0, 0600}, {0644, 0600}, {0600, 0600}, {0640, 0600}, {0400, 0400}, {0444, 0400}, {0200, 0600}};
  for (const auto& c : cases) {
    if (c.return_mode != 0) {
      write_bytes("mine.dat", "FSCORA92\r\n");
      ASSERT_EQ(::chmod("mine.dat", c.return_mode), 0);
    }
    EXPECT_EQ(recovery_mode(c.return_mode != 0 ? "mine.dat" : ""), c.expected) << std::oct << c.return_mode;
    std::filesystem::remove("mine.dat");
  }
  EXPECT_EQ(recovery_mode("missing.dat"), 0600u);
  EXPECT_EQ(recovery_mode(nullptr), 0600u);
}

// The places come from the environment: an absolute XDG_STATE_HOME, else
// ~/.local/state; a relative value counts as unset.
TEST_F(Recovery, PlacesFromTheEnvironment) {
  // The values are copied because setenv() may invalidate what getenv() returned, and the optional
  // keeps an unset variable apart from an empty one.
  const std::optional<std::string> old_home = std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
  const std::optional<std::string> old_state =
      std::getenv("XDG_STATE_HOME") ? std::optional<std::string>(std::getenv("XDG_STATE_HOME")) : std::nullopt;
  const struct {
    const char* home;
    const char* state;
    const char* state_directory;
    const char* home_place;
  } cases[] = {
      {"/home/u", nullptr, "/home/u/.local/state/fiscora", "/home/u"},
      {"/home/u", "/var/st", "/var/st/fiscora", "/home/u"},
      {"/home/u", "rel/st", "/home/u/.local/state/fiscora", "/home/u"},
      {"/home/u", "", "/home/u/.local/state/fiscora", "/home/u"},
      {nullptr, "/var/st", "/var/st/fiscora", ""},
      {"relative", nullptr, "", ""},
  };
  // The checks in this loop are EXPECT, not ASSERT, so a failure still reaches the lines that
  // restore the environment.
  for (const auto& c : cases) {
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
    const RecoveryPlaces places = recovery_places();
    EXPECT_EQ(places.state_directory, c.state_directory) << (c.home ? c.home : "-") << " " << (c.state ? c.state : "-");
    EXPECT_EQ(places.home, c.home_place);
  }
  old_home ? ::setenv("HOME", old_home->c_str(), 1) : ::unsetenv("HOME");
  old_state ? ::setenv("XDG_STATE_HOME", old_state->c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
}

// When the working directory cannot take the file (here: it was deleted,
// which stops root too), the state directory is made and takes it; when
// that cannot be made either, the home directory does.
TEST_F(Recovery, AWorkingDirectoryThatCannotTakeItSendsItToTheStateDirectoryThenHome) {
  const FieldStore store = store_with_entry();
  // The test moves its working directory about, so its paths are built from this root.
  const std::string root = dir_;
  std::filesystem::create_directories(root + "/home");
  // A path that goes through a regular file cannot be made into a directory, not even by root.
  write_bytes(root + "/file", "a file where a directory would be made");
  const struct {
    const char* name;
    std::string state_directory;
    std::string expected;  // "" when no place takes it
  } cases[] = {
      {"state directory made", root + "/home/.local/state/fiscora", root + "/home/.local/state/fiscora/fiscora-recovered.dat"},
      {"state directory impossible", root + "/file/fiscora", root + "/home/fiscora-recovered.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directory(root + "/gone");
    std::filesystem::current_path(root + "/gone");
    std::filesystem::remove(root + "/gone");
    std::string written;
    int reason = 0;
    EXPECT_EQ(keep_entries(store, RecoveryPlaces{c.state_directory, root + "/home"}, 0600, written, reason), 0);
    // The reason is the error from the working directory, not from a later place: it stays ENOENT
    // in the second case, where the state directory fails as well.
    EXPECT_EQ(reason, ENOENT);
    EXPECT_EQ(written, c.expected);
    EXPECT_EQ(mode_of(written), 0600u);
    FieldStore back;
    back.definitions = store.definitions;
    EXPECT_EQ(read_recovery_file(back, written), 0);
    EXPECT_EQ(value_view(back, 0, 0, 0, 0, 0), "Ann");
    // Leaves the deleted directory, since the checks after the loop need a working directory that
    // exists.
    std::filesystem::current_path(root);
  }
  struct stat st {};
  ASSERT_EQ(::stat((root + "/home/.local/state/fiscora").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A working directory the user may not write (root may write anywhere).
  if (::geteuid() != 0) {
    std::filesystem::create_directory(root + "/locked");
    std::filesystem::current_path(root + "/locked");
    ASSERT_EQ(::chmod(".", 0500), 0);
    std::string locked_written;
    int locked_reason = 0;
    EXPECT_EQ(keep_entries(store, RecoveryPlaces{root + "/home/.local/state/fiscora", root + "/home"}, 0600,
                           locked_written, locked_reason),
              0);
    EXPECT_EQ(locked_reason, EACCES);
    // The number is 1 because the loop's first case left the plain name in this state directory.
    EXPECT_EQ(locked_written, root + "/home/.local/state/fiscora/fiscora-recovered-1.dat");
    ASSERT_EQ(::chmod(".", 0700), 0);
    std::filesystem::current_path(root);
  }
  // The working directory first, when it can take it.
  std::string written;
  int reason = 0;
  // The root is writable and holds no recovery file of its own, the earlier ones being under home,
  // so the plain name is free and comes without a directory in front.
  EXPECT_EQ(keep_entries(store, RecoveryPlaces{root + "/home/.local/state/fiscora", root + "/home"}, 0600, written, reason), 0);
  EXPECT_EQ(written, "fiscora-recovered.dat");
}

// The file offered at start: the lowest numbered recovery file of this user
// in the working directory, else in the state directory; nothing else that
// looks like one.
TEST_F(Recovery, TheFileOfferedIsTheFirstRealRecoveryFileHereThenInTheStateDirectory) {
  const std::string state = dir_ + "/state";
  std::filesystem::create_directory("here");
  std::filesystem::current_path("here");
  std::filesystem::create_directory(state);
  const RecoveryPlaces places{state, ""};
  EXPECT_EQ(find_recovery_file(places), "");
  write_bytes(state + "/fiscora-recovered-7.dat", "x");
  // Numbers are compared as numbers: as text, 12 would sort before 7.
  write_bytes(state + "/fiscora-recovered-12.dat", "x");
  EXPECT_EQ(find_recovery_file(places), state + "/fiscora-recovered-7.dat");
  for (const char* name : {"fiscora-recovered-0.dat", "fiscora-recovered-x.dat", "fiscora-recovered-1000.dat",
                           "fiscora-recovered.dat.bak", "fiscora-recovered-.dat"})
    write_bytes(name, "x");
  // A directory and a symbolic link take the low numbers 1 and 2. Both must be passed over, even
  // though the link leads to a real recovery file.
  std::filesystem::create_directory("fiscora-recovered-1.dat");
  std::filesystem::create_symlink(state + "/fiscora-recovered-7.dat", "fiscora-recovered-2.dat");
  EXPECT_EQ(find_recovery_file(places), state + "/fiscora-recovered-7.dat");
  // Number 5 is made before 3, so the order of creation cannot be what decides. Either one comes
  // before the state directory's 7.
  write_bytes("fiscora-recovered-5.dat", "x");
  write_bytes("fiscora-recovered-3.dat", "x");
  EXPECT_EQ(find_recovery_file(places), "fiscora-recovered-3.dat");
  if (::geteuid() == 0) {
    // Another user's file is not offered.
    ASSERT_EQ(::chown("fiscora-recovered-3.dat", 65534, 65534), 0);
    EXPECT_EQ(find_recovery_file(places), "fiscora-recovered-5.dat");
  }
}

TEST_F(Recovery, OnlyAWholeReturnDataFileIsReadBack) {
  FieldStore store;
  testing::define_page(store, 0, 0, {10});
  // The text has 2102 lines and no closing "^", though each entry in it is well formed by itself.
  std::string many = "FSCORA92\r\n  0  0\r\n";
  for (int i = 0; i < 2100; ++i) many += "  0  0  0 Ann\r\n";
  write_bytes("many.dat", many);
  write_bytes("foreign.dat", "not a return\r\n");
  write_bytes("good.dat", "FSCORA92\r\n  0  0\r\n  0  0  0 Bo\r\n^\r\n");
  EXPECT_EQ(read_recovery_file(store, "many.dat"), -1);
  EXPECT_EQ(read_recovery_file(store, "foreign.dat"), -1);
  EXPECT_EQ(read_recovery_file(store, "missing.dat"), -1);
  // The many "Ann" entries must leave no trace: a refused file may not fill the store in part.
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "");
  EXPECT_EQ(read_recovery_file(store, "good.dat"), 0);
  EXPECT_EQ(value_view(store, 0, 0, 0, 0, 0), "Bo");
}

}  // namespace
}  // namespace fiscora::store
