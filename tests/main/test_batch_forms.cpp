/*
 * Runs the built fiscora-forms program as a child process and checks its exit status, both output
 * streams and the files it leaves behind. The fixture gives each test its own scratch directory,
 * and run() starts the program inside the fixtures directory, then loads the captured streams into
 * out and err. Each run() replaces those two strings, so a test must check them before the next
 * call.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(FISCORA_SOURCE_DIR) / "tests/main/fixtures";
const fs::path kProgram = fs::path(FISCORA_BINARY_DIR) / "fiscora-forms";

// A file that cannot be opened reads as an empty string, so a missing file of expected values
// looks like empty expected output.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs fiscora-forms in the fixture directory with a private TMPDIR and
// work directory, so that anything it leaves behind shows.
struct BatchFormsTest : ::testing::Test {
  fs::path scratch;
  std::string out, err;
  void SetUp() override {
    scratch = fs::temp_directory_path() /
              ("fiscora-batch-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so a directory left by a killed run is cleared first.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "tmp");
  }
  void TearDown() override { fs::remove_all(scratch); }
  // The paths are in single quotes and so must not contain one; args is unquoted so that the shell
  // splits it into words. If cd fails, the program is not started. A shell that does not exit
  // normally gives -1.
  int run(const std::string& args) {
    const std::string command = "cd '" + kFixtures.string() + "' && TMPDIR='" + (scratch / "tmp").string() + "' '" +
                                kProgram.string() + "' " + args + " >'" + (scratch / "out").string() + "' 2>'" +
                                (scratch / "err").string() + "'";
    const int status = std::system(command.c_str());
    out = slurp(scratch / "out");
    err = slurp(scratch / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The captured out and err lie beside tmp, not in it, so they do not count as leftovers.
  bool temporary_directory_empty() const { return fs::is_empty(scratch / "tmp"); }
};

// The expected output is both value files joined in argument order. The hand-checked lines build
// on each other: tax of 10,463 less 6,100 withheld leaves 4,363 owed.
TEST_F(BatchFormsTest, ValuesOfTwoReturnsAsComputed) {
  ASSERT_EQ(run("--values single.dat joint.dat"), 0) << err;
  EXPECT_EQ(out, slurp(kFixtures / "single.values") + slurp(kFixtures / "joint.values"));
  EXPECT_EQ(err, "");
  EXPECT_TRUE(temporary_directory_empty());
  // A few lines checked by hand against the 1992 rules.
  for (const char* line : {"single.dat\ttax_lines\t4\t47334.56\n",  // 53,234.56 - 3,600 - 2,300
                           "single.dat\ttax_lines\t6\t10463.00\n",  // Tax Table, 47,300-47,350
                           "single.dat\ttax_lines\t30\t4363.00\n",  // owed after 6,100 withheld
                           "joint.dat\tschedule_a_lines\t26\t18617.50\n",  // 19,000 less 3 % over 105,250
                           "joint.dat\tschedule_d_lines\t37\t28000.00\n",  // 30,000 gain less 2,000 loss
                           "joint.dat\ttax_lines\t6\t21239.00\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
}

// The good file comes last, so its values show that the run goes on after both failures.
TEST_F(BatchFormsTest, FilesThatCannotBeDoneAreReportedAndTheOthersStillAre) {
  EXPECT_EQ(run("--values missing.dat foreign.dat single.dat"), 1);
  EXPECT_EQ(out, slurp(kFixtures / "single.values"));
  EXPECT_NE(err.find("missing.dat"), std::string::npos) << err;
  EXPECT_NE(err.find("foreign.dat"), std::string::npos) << err;
  EXPECT_TRUE(temporary_directory_empty());
}

// Status 2 keeps wrong usage apart from status 1 for files that failed.
TEST_F(BatchFormsTest, BadUsage) {
  for (const char* args : {"", "--values", "--bogus single.dat"}) {
    EXPECT_EQ(run(args), 2) << args;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("usage"), std::string::npos) << args;
  }
  EXPECT_TRUE(temporary_directory_empty());
}

TEST_F(BatchFormsTest, NothingIsUnpackedIntoTheCurrentDirectory) {
  ASSERT_EQ(run("--values single.dat"), 0);
  // The comparison is case-sensitive, hence both spellings.
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    const std::string ext = entry.path().extension().string();
    EXPECT_NE(ext, ".tmp") << entry.path();
    EXPECT_NE(ext, ".TMP") << entry.path();
  }
}

}  // namespace
