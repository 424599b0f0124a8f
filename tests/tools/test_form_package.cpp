// The form package files read as data: the fixture package
// (tests/tools/fixture) and the real form.pak, and the generator that
// writes them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/form_package.h"
#include "tools/form_package_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kFixtureDir = std::string(FISCORA_SOURCE_DIR) + "/tests/tools/fixture";
const std::vector<std::string> kFixtureFiles = {"B.TMP", "a.tmp", "empty.tmp"};

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "fiscora_pak_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs the tool `program` with `args` in directory `cwd`; output is caught
// in files outside `cwd`.
Outcome run_program(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
  TempDir capture;
  const std::string out_path = capture / "out";
  const std::string err_path = capture / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  Outcome result;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

// A package file is data: not executable, and neither a program image nor
// a script by its first bytes.
void expect_plain_data(const std::string& path) {
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
  EXPECT_EQ(st.st_mode & 0111, 0u) << path;
  const std::string bytes = read_file(path);
  EXPECT_NE(bytes.substr(0, 4), "\x7f" "ELF") << path;
  EXPECT_NE(bytes.substr(0, 2), "#!") << path;
}

TEST(FormPackageTest, FileNamesArePlainNamesOnly) {
  const std::string longest(fiscora::pak::kMaxNameLength, 'x');
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"pform.tmp", true}, {"F104092.TMP", true}, {"a_b-c+d.tmp", true}, {longest, true},
      {longest + "x", false}, {"", false}, {".", false}, {"..", false}, {"../x.tmp", false},
      {"a..tmp", false}, {"a/b.tmp", false}, {"/x.tmp", false}, {"a b.tmp", false},
      {"a\\b.tmp", false}, {"a\"b.tmp", false}, {"a\nb.tmp", false}, {"\xc3\xa9.tmp", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fiscora::pak::name_ok(c.name.c_str()), c.ok) << c.name;
}

// Opens the package at `path` with `password` and expects it to carry each
// of `names` as the file of that name in `dir`, byte for byte.
void expect_package_carries(const std::string& path, const char* password, const std::string& dir,
                            const std::vector<std::string>& names, fiscora::pak::FormPackage& package) {
  std::string error;
  ASSERT_TRUE(package.open(path, password, error, true)) << error;
  for (const auto& name : names) {
    std::string_view bytes;
    ASSERT_TRUE(package.file(name, bytes)) << name;
    EXPECT_EQ(bytes, read_file(dir + "/" + name)) << name;
  }
}

TEST(FormPackageTest, FixturePackageIsDataReadWithItsPassword) {
  expect_plain_data(FISCORA_FIXTURE_PACKAGE);
  fiscora::pak::FormPackage package;
  expect_package_carries(FISCORA_FIXTURE_PACKAGE, FISCORA_FIXTURE_PASSWORD, kFixtureDir, kFixtureFiles, package);
  std::string_view none;
  EXPECT_FALSE(package.file("README", none));  // only the .tmp files are packed
  EXPECT_FALSE(package.file("a.TMP", none));
}

TEST(FormPackageTest, PackagesThatCannotBeUsedAreRefusedWithTheReason) {
  TempDir dir;
  const std::string good = read_file(FISCORA_FIXTURE_PACKAGE);
  std::string damaged = good;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 1);
  write_file(dir / "damaged.pak", damaged);
  write_file(dir / "short.pak", good.substr(0, good.size() - 10));
  write_file(dir / "script.pak", "#!/bin/sh\necho hello\n");
  write_file(dir / "shared.pak", good);
  ::chmod((dir / "shared.pak").c_str(), 0666);
  fs::create_directory(dir / "dir.pak");
  ASSERT_EQ(::mkfifo((dir / "fifo.pak").c_str(), 0600), 0);  // must not wait for a writer
  const struct {
    std::string path;
    std::string password;
    bool owned_only;
    std::string error;  // after the path
  } cases[] = {
      {FISCORA_FIXTURE_PACKAGE, "WRONG", false, ": the form package does not open with this program's password"},
      {FISCORA_FIXTURE_PACKAGE, "", false, ": the form package does not open with this program's password"},
      {dir / "damaged.pak", FISCORA_FIXTURE_PASSWORD, false, ": the form package is damaged"},
      {dir / "short.pak", FISCORA_FIXTURE_PASSWORD, false, ": the form package is damaged"},
      {dir / "script.pak", FISCORA_FIXTURE_PASSWORD, false, ": not a form package"},
      {dir / "missing.pak", FISCORA_FIXTURE_PASSWORD, false, ": No such file or directory"},
      {dir / "dir.pak", FISCORA_FIXTURE_PASSWORD, false, ": not a regular file"},
      {dir / "fifo.pak", FISCORA_FIXTURE_PASSWORD, false, ": not a regular file"},
      {dir / "shared.pak", FISCORA_FIXTURE_PASSWORD, true, " can be changed by any user; not used"},
  };
  for (const auto& c : cases) {
    fiscora::pak::FormPackage package;
    std::string error;
    EXPECT_FALSE(package.open(c.path, c.password, error, c.owned_only)) << c.path;
    EXPECT_EQ(error, c.path + c.error);
    std::string_view bytes;
    EXPECT_FALSE(package.file("a.tmp", bytes)) << c.path;
  }
  // Without the owner rule (fiscora-forms) a package anyone may change is read.
  fiscora::pak::FormPackage package;
  std::string error;
  EXPECT_TRUE(package.open(dir / "shared.pak", FISCORA_FIXTURE_PASSWORD, error, false)) << error;
}

TEST(FormPackageTest, APackageOfAnotherUserIsRefusedOnTheDescriptorItIsReadFrom) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  TempDir dir;
  write_file(dir / "other.pak", read_file(FISCORA_FIXTURE_PACKAGE));
  ASSERT_EQ(::chown((dir / "other.pak").c_str(), 65534, 65534), 0);
  fiscora::pak::FormPackage package;
  std::string error;
  EXPECT_FALSE(package.open(dir / "other.pak", FISCORA_FIXTURE_PASSWORD, error, true));
  EXPECT_EQ(error, dir / "other.pak" + " belongs to another user; not used");
  // root's own file is trusted, as an installed package is.
  ASSERT_EQ(::chown((dir / "other.pak").c_str(), 0, 0), 0);
  EXPECT_TRUE(package.open(dir / "other.pak", FISCORA_FIXTURE_PASSWORD, error, true)) << error;
}

// Group write is taken only from a group of the owner alone (a user's
// private group, as a umask of 002 gives every file); any other group's
// members could change what the pages and forms say.
TEST(FormPackageTest, AGroupWritablePackageIsUsedOnlyWhenTheGroupIsTheOwnersAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another group needs root";
  TempDir dir;
  const std::string path = dir / "group.pak";
  write_file(path, read_file(FISCORA_FIXTURE_PACKAGE));
  const struct {
    gid_t group;
    mode_t mode;
    std::string error;  // after the path; "" when the package is used
  } cases[] = {
      {65534, 0664, " can be changed by other users of its group; not used"},
      {65534, 0644, ""},
      {0, 0664, ""},  // root's own group, with no other members here
      {0, 0644, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.group) + " " + std::to_string(c.mode));
    ASSERT_EQ(::chown(path.c_str(), 0, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    fiscora::pak::FormPackage package;
    std::string error;
    EXPECT_EQ(package.open(path, FISCORA_FIXTURE_PASSWORD, error, true), c.error.empty()) << error;
    if (!c.error.empty()) {
      EXPECT_EQ(error, path + c.error);
    }
  }
}

TEST(FormPackageTest, PasswordIsNotStoredInTheClear) {
  const std::string program = read_file(FISCORA_FIXTURE_PACKAGE);
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.find(FISCORA_FIXTURE_PASSWORD), std::string::npos);
}

TEST(FormPackageTest, GeneratorRefusesUnusableNames) {
  TempDir dir;
  fs::create_directory(dir / "other");
  write_file(dir / "a b.tmp", "x");
  write_file(dir / "a.tmp", "x");
  write_file(dir / "other/a.tmp", "y");
  const std::string generator = std::string(FISCORA_BINARY_DIR) + "/tools/form_package_generate";
  const std::vector<std::string> cases[] = {
      {dir / "a b.tmp"},                       // a name that is not plain
      {dir / "a.tmp", dir / "other/a.tmp"},    // the same name twice
      {dir / "missing.tmp"},                   // unreadable input
  };
  for (const auto& files : cases) {
    std::vector<std::string> args = {dir / "out.pak"};
    args.insert(args.end(), files.begin(), files.end());
    const Outcome r = run_program(generator, args, dir.path());
    EXPECT_NE(r.exit_code, 0) << files[0];
    EXPECT_FALSE(fs::exists(dir / "out.pak")) << files[0];
    EXPECT_FALSE(fs::exists(dir / "out.pak.part")) << files[0];
  }
}

// The delivered form.pak carries exactly the .tmp/.TMP files of data/,
// and is data: the same file serves every architecture.
TEST(FormPackageTest, RealPackageCarriesTheDataFilesAsData) {
  const std::string path = std::string(FISCORA_BINARY_DIR) + "/form.pak";
  expect_plain_data(path);
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(std::string(FISCORA_SOURCE_DIR) + "/data")) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && ext == ".tmp") expected.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(expected.size(), 13u);  // five section definitions, eight form templates
  fiscora::pak::FormPackage package;
  expect_package_carries(path, FISCORA_TEST_PACKAGE_PASSWORD, std::string(FISCORA_SOURCE_DIR) + "/data", expected, package);
}

}  // namespace
