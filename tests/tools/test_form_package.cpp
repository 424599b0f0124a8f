// The form package programs, run as child processes in fresh directories:
// the fixture package (tests/tools/fixture) and the real form.pak.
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

std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args` (argv[0] is "form.pak", as the main program
// passes it) in directory `cwd`; output is caught in files outside `cwd`.
Outcome run_program(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
  TempDir capture;
  const std::string out_path = capture / "out";
  const std::string err_path = capture / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words = {"form.pak"};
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

std::string extracting_lines(const std::vector<std::string>& names) {
  std::string lines;
  for (const auto& name : names) lines += "extracting: " + name + "\n";
  return lines;
}

void expect_fixture_files(const TempDir& dir) {
  EXPECT_EQ(list_dir(dir.path()), kFixtureFiles);  // nothing else: no README, no temporaries
  for (const auto& name : kFixtureFiles) {
    EXPECT_EQ(read_file(dir / name), read_file(kFixtureDir + "/" + name)) << name;
  }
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

TEST(FormPackageTest, RightPasswordWritesEveryFileByteForByte) {
  TempDir dir;
  const Outcome r = run_program(FISCORA_FIXTURE_PACKAGE, {"-s" FISCORA_FIXTURE_PASSWORD, "-o"}, dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, extracting_lines(kFixtureFiles));
  EXPECT_EQ(r.err, "");
  expect_fixture_files(dir);
}

TEST(FormPackageTest, OverwriteReplacesExistingFiles) {
  TempDir dir;
  write_file(dir / "a.tmp", std::string(4000, 'o'));  // longer than the packed file
  write_file(dir / "empty.tmp", "not empty");
  ::chmod((dir / "a.tmp").c_str(), 0444);
  const Outcome r = run_program(FISCORA_FIXTURE_PACKAGE, {"-s" FISCORA_FIXTURE_PASSWORD, "-o"}, dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, extracting_lines(kFixtureFiles));
  expect_fixture_files(dir);
}

TEST(FormPackageTest, WithoutOverwriteExistingFilesAreKept) {
  TempDir dir;
  write_file(dir / "a.tmp", "mine");
  const Outcome r = run_program(FISCORA_FIXTURE_PACKAGE, {"-s" FISCORA_FIXTURE_PASSWORD}, dir.path());
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.err.find("a.tmp"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, extracting_lines({"B.TMP", "empty.tmp"}));
  EXPECT_EQ(list_dir(dir.path()), kFixtureFiles);
  EXPECT_EQ(read_file(dir / "a.tmp"), "mine");
  EXPECT_EQ(read_file(dir / "B.TMP"), read_file(kFixtureDir + "/B.TMP"));
}

TEST(FormPackageTest, RefusedRunsWriteNothing) {
  const struct {
    std::vector<std::string> args;
    int exit_code;
  } cases[] = {
      {{"-sWRONG", "-o"}, fiscora::pak::kExitPassword},
      {{"-o"}, fiscora::pak::kExitPassword},
      {{}, fiscora::pak::kExitPassword},
      {{"-s", "-o"}, fiscora::pak::kExitPassword},
      {{"-s" FISCORA_FIXTURE_PASSWORD "x", "-o"}, fiscora::pak::kExitPassword},
      {{"-s", FISCORA_FIXTURE_PASSWORD, "-o"}, fiscora::pak::kExitUsage},
      {{"-s" FISCORA_FIXTURE_PASSWORD, "-o", "-x"}, fiscora::pak::kExitUsage},
      {{"-s" FISCORA_FIXTURE_PASSWORD, "-s" FISCORA_FIXTURE_PASSWORD}, fiscora::pak::kExitUsage},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += " [" + a + "]";
    TempDir dir;
    const Outcome r = run_program(FISCORA_FIXTURE_PACKAGE, c.args, dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << shown;
    EXPECT_TRUE(list_dir(dir.path()).empty()) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.err, "") << shown;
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
    std::vector<std::string> args = {dir / "out.cpp"};
    args.insert(args.end(), files.begin(), files.end());
    const Outcome r = run_program(generator, args, dir.path());
    EXPECT_NE(r.exit_code, 0) << files[0];
    EXPECT_FALSE(fs::exists(dir / "out.cpp")) << files[0];
    EXPECT_FALSE(fs::exists(dir / "out.cpp.part")) << files[0];
  }
}

// The delivered form.pak carries exactly the .tmp/.TMP files of data/.
TEST(FormPackageTest, RealPackageDeliversTheDataFiles) {
  std::vector<std::string> expected;
  for (const auto& entry : fs::directory_iterator(std::string(FISCORA_SOURCE_DIR) + "/data")) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && ext == ".tmp") expected.push_back(entry.path().filename().string());
  }
  std::sort(expected.begin(), expected.end());

  TempDir dir;
  const Outcome r = run_program(std::string(FISCORA_BINARY_DIR) + "/form.pak",
                    {"-s" FISCORA_TEST_PACKAGE_PASSWORD, "-o"}, dir.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, extracting_lines(expected));
  EXPECT_EQ(list_dir(dir.path()), expected);
  for (const auto& name : expected) {
    EXPECT_EQ(read_file(dir / name), read_file(std::string(FISCORA_SOURCE_DIR) + "/data/" + name)) << name;
  }
}

}  // namespace
