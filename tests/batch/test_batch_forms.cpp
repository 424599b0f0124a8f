#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/batch/batch_run.h"

namespace {

namespace fs = std::filesystem;
using fiscora::testing::kFixtures;
using fiscora::testing::kProgram;
using fiscora::testing::renamed;
using fiscora::testing::slurp;

using BatchFormsTest = fiscora::testing::BatchRun;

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
  // Both streams into one file: a message stands between the returns,
  // after the whole listing of the one before it.
  const std::string both = (scratch / "both").string();
  const std::string command = "cd '" + kFixtures.string() + "' && TMPDIR='" + (scratch / "tmp").string() + "' '" +
                              kProgram.string() + "' --values single.dat missing.dat joint.dat >'" + both + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(slurp(both), slurp(kFixtures / "single.values") +
                             "fiscora-forms: \"missing.dat\": cannot be read: no such file\n" +
                             slurp(kFixtures / "joint.values"));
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

// The Worksheets form and Schedule SE are printed after Schedule D, and
// only for a return that needs them: worksheets.dat has self-employment
// income, social security benefits and IRA contributions; single.dat none.
TEST_F(BatchFormsTest, WorksheetsAndScheduleSEOnlyWhenTheReturnNeedsThem) {
  const std::string all = slurp(kFixtures / "worksheets.forms");
  ASSERT_EQ(run("worksheets.dat"), 0) << err;
  EXPECT_EQ(out, all);
  EXPECT_EQ(run("--values worksheets.dat"), 0) << err;
  EXPECT_EQ(out, slurp(kFixtures / "worksheets.values"));
  size_t total = 0;
  for (const char* form : {"1040", "A", "B", "D", "W", "SE"}) {
    ASSERT_EQ(run(std::string("--form ") + form + " worksheets.dat"), 0) << form << err;
    ASSERT_FALSE(out.empty()) << form;
    EXPECT_EQ(all.substr(total, out.size()), out) << form;
    total += out.size();
  }
  EXPECT_EQ(total, all.size());
  EXPECT_NE(out.find("Ann Lee"), std::string::npos);  // Schedule SE names its person
  for (const char* form : {"W", "SE", "se"}) {
    EXPECT_EQ(run(std::string("--form ") + form + " single.dat"), 0) << form;
    EXPECT_EQ(out, "") << form;
    EXPECT_EQ(err, "") << form;
  }
  ASSERT_EQ(run("single.dat"), 0);
  EXPECT_EQ(out.find("WORKSHEETS"), std::string::npos);
  EXPECT_EQ(out.find("SCHEDULE SE"), std::string::npos);
}

// eic.dat: head of household, a son born 1980 who lived at home all year,
// wages 10,000; amt.dat: single, wages 300,000, state income taxes 100,000.
TEST_F(BatchFormsTest, ScheduleEicAndForm6251OnlyWhenTheReturnNeedsThem) {
  // Earned income 10,000, AGI below 11,850: .176 x 7,520 = 1,323.52, 1,324.
  ASSERT_EQ(run("--form EIC eic.dat"), 0) << err;
  EXPECT_NE(out.find("SCHEDULE EIC"), std::string::npos);
  EXPECT_NE(out.find("Kim Diaz             1980"), std::string::npos) << out;
  EXPECT_NE(out.find("Form 1040, line 56  . . . . . . >14 |        1,324.00"), std::string::npos) << out;
  ASSERT_EQ(run("--form 6251 eic.dat"), 0) << err;
  EXPECT_EQ(out, "");
  // AMTI 300,000 (line 35 205,842.50 + taxes 100,000 - the limitation 5,842.50),
  // no exemption, x .24 = 72,000, less the tax 59,465.68.
  ASSERT_EQ(run("--form 6251 amt.dat"), 0) << err;
  EXPECT_NE(out.find("and on Form 1040, line 48 . . . . . . . . . . . . >28 |       12,534.32"), std::string::npos)
      << out;
  ASSERT_EQ(run("--form EIC amt.dat"), 0) << err;
  EXPECT_EQ(out, "");
  // All forms: each return's own attachment, and the Worksheets form.
  ASSERT_EQ(run("eic.dat"), 0) << err;
  EXPECT_NE(out.find("SCHEDULE EIC"), std::string::npos);
  EXPECT_EQ(out.find("Alternative Minimum Tax--Individuals"), std::string::npos);
  EXPECT_NE(out.find("WORKSHEET: EARNED INCOME CREDIT"), std::string::npos);
  ASSERT_EQ(run("amt.dat"), 0) << err;
  EXPECT_EQ(out.find("SCHEDULE EIC"), std::string::npos);
  EXPECT_NE(out.find("Alternative Minimum Tax--Individuals"), std::string::npos);
  EXPECT_NE(out.find("Result: 12,534.32 to Form 1040 line 48"), std::string::npos);
  ASSERT_EQ(run("--values eic.dat amt.dat"), 0) << err;
  for (const char* line : {"eic.dat\ttax_lines\t24\t1324.00\n", "eic.dat\teic_child_count\t0\t1\n",
                           "amt.dat\ttax_lines\t16\t12534.32\n", "amt.dat\tamt_lines\t20\t300000.00\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  EXPECT_TRUE(temporary_directory_empty());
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
        expected_err += "fiscora-forms: \"" + name + "\": cannot be read: no such file\n";
        break;
      default:
        fs::copy_file(kFixtures / "foreign.dat", name);
        expected_err += "fiscora-forms: \"" + name + "\": not a FISCORA 92 return data file\n";
        break;
    }
  }
  EXPECT_EQ(run(args), 1);
  EXPECT_TRUE(out == expected_out) << "the listing differs from the returns listed one by one";
  EXPECT_EQ(err, expected_err);
  EXPECT_TRUE(temporary_directory_empty());
}

// Output that cannot be written is a failure with its reason, never a
// success: a full device, and a file size limit (the limit's signal is
// ignored, as a shell that set the limit may have it).
TEST_F(BatchFormsTest, OutputThatCannotBeWrittenIsReported) {
  const struct {
    const char* what;
    std::string before;
    std::string output;
    const char* reason;
  } cases[] = {
      {"/dev/full", "", "/dev/full", "No space left on device"},
      {"a file size limit", "trap '' XFSZ; ulimit -f 64;", (scratch / "limited").string(), "File too large"},
  };
  std::string many = "--values";
  for (int i = 0; i < 40; ++i) many += " joint.dat";  // some 300 KB of listing
  for (const auto& c : cases) {
    for (const std::string& args : {many, std::string("single.dat joint.dat full.dat")}) {
      EXPECT_EQ(run(args, c.before, c.output), 1) << c.what << ": " << args;
      EXPECT_EQ(err, std::string("fiscora-forms: cannot write the output: ") + c.reason + "\n") << c.what;
    }
  }
  EXPECT_LE(fs::file_size(scratch / "limited"), 64u * 1024u);
}

// Why a file cannot be read, by what stands at its name.
TEST_F(BatchFormsTest, UnreadableFilesAreReportedWithTheReason) {
  const fs::path dir = scratch / "inputs";
  fs::create_directories(dir / "directory");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::permissions(dir / "fifo", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  std::ofstream(dir / "large.dat", std::ios::binary) << "FSCORA92\n" << std::string(1 << 20, ' ');
  std::ofstream(dir / "empty.dat", std::ios::binary) << "";
  std::ofstream(dir / "private.dat", std::ios::binary) << slurp(kFixtures / "single.dat");
  // No permission at all: a file of one's own with mode 600 is readable.
  fs::permissions(dir / "private.dat", fs::perms::none);
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {(dir / "missing.dat").string(), "cannot be read: no such file"},
      {(dir / "missing/x.dat").string(), "cannot be read: no such file"},
      {(dir / "directory").string(), "cannot be read: not a regular file"},
      {(dir / "fifo").string(), "cannot be read: not a regular file"},
      {"/dev/null", "cannot be read: not a regular file"},
      {"/dev/zero", "cannot be read: not a regular file"},
      {(dir / "large.dat").string(), "cannot be read: too large"},
      {(dir / "empty.dat").string(), "not a FISCORA 92 return data file"},
      {(dir / "private.dat").string(), "cannot be read: permission denied"},
  };
  // As root every file can be read: the program then runs as nobody.
  const bool as_nobody = ::geteuid() == 0;
  if (as_nobody) {
    ASSERT_EQ(std::system("command -v setpriv >/dev/null"), 0) << "setpriv is needed as root";
  }
  const std::string before = as_nobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
  std::string args = "--values";
  std::string expected;
  for (const auto& c : cases) {
    args += " '" + c.name + "'";
    expected += "fiscora-forms: \"" + c.name + "\": " + c.message + "\n";
  }
  args += " single.dat";
  // setpriv goes in front of the program, after the variables.
  const std::string command = "cd '" + kFixtures.string() + "' && TMPDIR='" + (scratch / "tmp").string() + "' " +
                              before + " '" + kProgram.string() + "' " + args + " >'" + (scratch / "out").string() +
                              "' 2>'" + (scratch / "err").string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(slurp(scratch / "err"), expected);
  EXPECT_EQ(slurp(scratch / "out"), slurp(kFixtures / "single.values"));
}

// Killed in the middle of a long run, the program leaves nothing behind:
// it writes no file of its own anywhere.
TEST_F(BatchFormsTest, KilledInTheMiddleLeavesNothingBehind) {
  const fs::path dir = scratch / "returns";
  fs::create_directories(dir);
  fs::copy_file(kFixtures / "joint.dat", dir / "r0.dat");
  for (int i = 1; i < 20000; ++i) fs::create_hard_link(dir / "r0.dat", dir / ("r" + std::to_string(i) + ".dat"));
  // The reader takes the first 100,000 bytes and then kills the program,
  // which is held up writing the rest into the full pipe.
  const std::string pid_file = (scratch / "pid").string();
  const std::string killed_file = (scratch / "killed").string();
  const std::string command = "cd '" + dir.string() + "' && TMPDIR='" + (scratch / "tmp").string() +
                              "' sh -c 'echo $$ >\"$0\"; exec \"$1\" --values r*.dat' '" + pid_file + "' '" +
                              kProgram.string() + "' | { head -c 100000 >/dev/null; kill -KILL $(cat '" + pid_file +
                              "') && echo killed >'" + killed_file + "'; cat >/dev/null; }";
  // The pipeline's status is the reader's; the kill is checked by its mark.
  [[maybe_unused]] const int status = std::system(command.c_str());
  EXPECT_EQ(slurp(killed_file), "killed\n");
  EXPECT_TRUE(temporary_directory_empty());
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().extension(), ".dat") << entry.path();
    ++entries;
  }
  EXPECT_EQ(entries, 20000u);
}

// Where the form package is taken from, and packages that are refused.
TEST_F(BatchFormsTest, FormPackageFoundInTheInstalledPlaceAndBadOnesRefused) {
  const fs::path prefix = scratch / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/fiscora");
  fs::copy_file(kProgram, prefix / "bin/fiscora-forms");
  fs::copy_file(fs::path(FISCORA_BINARY_DIR) / "form.pak", prefix / "share/fiscora/form.pak");
  const std::string installed = "cd '" + kFixtures.string() + "' && TMPDIR='" + (scratch / "tmp").string() + "' '" +
                                (prefix / "bin/fiscora-forms").string() + "' --values single.dat >'" +
                                (scratch / "out").string() + "' 2>'" + (scratch / "err").string() + "'";
  const int status = std::system(installed.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << slurp(scratch / "err");
  EXPECT_EQ(slurp(scratch / "out"), slurp(kFixtures / "single.values"));

  std::string damaged = slurp(fs::path(FISCORA_BINARY_DIR) / "form.pak");
  const size_t mark = damaged.find("F104092.TMP");  // in the package's contents
  ASSERT_NE(mark, std::string::npos);
  damaged[mark + 100] = static_cast<char>(damaged[mark + 100] ^ 1);
  std::ofstream(scratch / "damaged.pak", std::ios::binary) << damaged;
  std::ofstream(scratch / "plain.pak", std::ios::binary) << "not a package\n";
  const struct {
    std::string package;
    std::string message;
  } cases[] = {
      {(scratch / "missing.pak").string(), "form.pak was not found"},
      {(scratch / "plain.pak").string(), "not a form package"},
      {(scratch / "damaged.pak").string(), "damaged"},
      {FISCORA_BINARY_DIR "/tests/tools/fixture.pak", "does not open with this program's password"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run("--values single.dat", "FISCORA_FORM_PACKAGE='" + c.package + "'"), 1) << c.package;
    EXPECT_EQ(out, "") << c.package;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.package << ": " << err;
  }
  EXPECT_TRUE(temporary_directory_empty());
}

}  // namespace
