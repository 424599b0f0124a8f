#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(FISCORA_SOURCE_DIR) / "tests/fixtures";
const fs::path kProgram = fs::path(FISCORA_BINARY_DIR) / "fiscora-forms";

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
    fs::remove_all(scratch);
    fs::create_directories(scratch / "tmp");
  }
  void TearDown() override { fs::remove_all(scratch); }
  int run(const std::string& args) {
    const std::string command = "cd '" + kFixtures.string() + "' && TMPDIR='" + (scratch / "tmp").string() + "' '" +
                                kProgram.string() + "' " + args + " >'" + (scratch / "out").string() + "' 2>'" +
                                (scratch / "err").string() + "'";
    const int status = std::system(command.c_str());
    out = slurp(scratch / "out");
    err = slurp(scratch / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool temporary_directory_empty() const { return fs::is_empty(scratch / "tmp"); }
};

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

TEST_F(BatchFormsTest, FilesThatCannotBeDoneAreReportedAndTheOthersStillAre) {
  EXPECT_EQ(run("--values missing.dat foreign.dat single.dat"), 1);
  EXPECT_EQ(out, slurp(kFixtures / "single.values"));
  EXPECT_NE(err.find("missing.dat"), std::string::npos) << err;
  EXPECT_NE(err.find("foreign.dat"), std::string::npos) << err;
  EXPECT_TRUE(temporary_directory_empty());
}

TEST_F(BatchFormsTest, FormsAsPrintedForTwoReturns) {
  // full.dat has all four Schedule A sheets and fourteen short-term transactions.
  ASSERT_EQ(run("joint.dat full.dat"), 0) << err;
  EXPECT_EQ(out, slurp(kFixtures / "joint.forms") + slurp(kFixtures / "full.forms"));
  EXPECT_EQ(run("--values full.dat"), 0) << err;
  EXPECT_EQ(out, slurp(kFixtures / "full.values"));
  // Every printed page ends with the footer and a form feed, in UTF-8.
  const std::string forms = slurp(kFixtures / "full.forms");
  const std::string footer = "\n\n" + std::string(15, ' ') + "*** TRANSFER FORM NOT TO BE FILED WITH THE IRS ***\f";
  size_t pages = 0;
  for (size_t at = forms.find(footer); at != std::string::npos; at = forms.find(footer, at + 1)) ++pages;
  EXPECT_EQ(pages, static_cast<size_t>(std::count(forms.begin(), forms.end(), '\f')));
  EXPECT_GE(pages, 12u);
  EXPECT_TRUE(temporary_directory_empty());
}

TEST_F(BatchFormsTest, OneFormAlone) {
  const std::string all = slurp(kFixtures / "full.forms");
  size_t total = 0;
  for (const char* form : {"1040", "A", "B", "D"}) {
    ASSERT_EQ(run(std::string("--form ") + form + " full.dat"), 0) << form << err;
    ASSERT_FALSE(out.empty()) << form;
    EXPECT_EQ(all.substr(total, out.size()), out) << form;
    total += out.size();
  }
  EXPECT_EQ(total, all.size());
  EXPECT_EQ(run("--form C full.dat"), 2);
  EXPECT_EQ(run("--values --form A full.dat"), 2);
}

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
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    const std::string ext = entry.path().extension().string();
    EXPECT_NE(ext, ".tmp") << entry.path();
    EXPECT_NE(ext, ".TMP") << entry.path();
  }
}

// Lines of the listing of `values` (the committed listing of `fixture`)
// with the file name as given on the command line.
std::string renamed(const std::string& values, const std::string& fixture, const std::string& name) {
  std::string out;
  size_t pos = 0;
  while (pos < values.size()) {
    size_t end = values.find('\n', pos);
    end = end == std::string::npos ? values.size() : end + 1;
    const std::string line = values.substr(pos, end - pos);
    out += line.rfind(fixture + "\t", 0) == 0 ? name + line.substr(fixture.size()) : line;
    pos = end;
  }
  return out;
}

// Many returns, done in chunks by several threads: the listing and the
// messages keep the file order, and a return never sees values of the
// return read before it, however oddly that one was written (a header whose
// page number is cut at the end of the line piece, one cut at a NUL, CR LF
// line ends, values of the second person and of the last copy).
TEST_F(BatchFormsTest, ManyReturnsInFileOrderWithNothingLeftFromTheReturnBefore) {
  const fs::path dir = scratch / "returns";
  fs::create_directories(dir);
  std::string odd = "FSCORA92\r\n  3" + std::string(74, ' ') + "1165\r\n  0  0 16 7,000.00\r\n^\r\n";
  odd += std::string("  3  6\0junk\n  0  3 16 2,500.00\n  0  1 16 1,250.00\n^\n", 53);
  odd += "  1  0\n  1  3  3 90,000.00\n  1  0  2 1,000.00\n^\n  2  0\n  0 13  3 20,000.00\n  0 13  6 1.00\n^\n";
  odd += "  1  3\n  1  2  5 4,000.00\n^\n";
  {
    std::ofstream(dir / "odd.dat", std::ios::binary) << odd;
  }
  ASSERT_EQ(run("--values '" + (dir / "odd.dat").string() + "'"), 0) << err;
  const std::string odd_alone = out;
  // The page numbered 11 where the piece ends, and the page before the NUL.
  ASSERT_NE(odd_alone.find("\tschedule_a_lines\t25\t7000.00\n"), std::string::npos) << odd_alone;
  ASSERT_NE(odd_alone.find("\tschedule_a_lines\t13\t3750.00\n"), std::string::npos) << odd_alone;

  const std::string single = slurp(kFixtures / "single.values");
  const std::string joint = slurp(kFixtures / "joint.values");
  std::string args = "--values";
  std::string expected_out;
  std::string expected_err;
  for (int i = 0; i < 150; ++i) {
    const std::string name = (dir / ("r" + std::to_string(1000 + i) + ".dat")).string();
    args += " '" + name + "'";
    switch (i % 5) {
      case 0:
        fs::copy_file(dir / "odd.dat", name);
        expected_out += renamed(odd_alone, (dir / "odd.dat").string(), name);
        break;
      case 1:
        fs::copy_file(kFixtures / "single.dat", name);
        expected_out += renamed(single, "single.dat", name);
        break;
      case 2:
        fs::copy_file(kFixtures / "joint.dat", name);
        expected_out += renamed(joint, "joint.dat", name);
        break;
      case 3:
        expected_err += "fiscora-forms: " + name + ": cannot be read: no such file\n";
        break;
      default:
        fs::copy_file(kFixtures / "foreign.dat", name);
        expected_err += "fiscora-forms: " + name + ": not a FISCORA 92 return data file\n";
        break;
    }
  }
  EXPECT_EQ(run(args), 1);
  EXPECT_TRUE(out == expected_out) << "the listing differs from the returns listed one by one";
  EXPECT_EQ(err, expected_err);
  EXPECT_TRUE(temporary_directory_empty());
}

}  // namespace
