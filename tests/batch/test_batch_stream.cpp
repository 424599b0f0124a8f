// Returns on standard input and files named in a list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/batch/batch_run.h"

namespace {

namespace fs = std::filesystem;
using fiscora::testing::kFixtures;
using fiscora::testing::slurp;

using BatchStreamTest = fiscora::testing::BatchRun;

// The committed listing of `fixture` with `name` in its first column.
std::string listed_as(const std::string& fixture, const std::string& name) {
  return fiscora::testing::renamed(slurp(kFixtures / (fixture + ".values")), fixture + ".dat", name);
}

// LF line ends instead of the CR LF the program writes.
std::string without_cr(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST_F(BatchStreamTest, ReturnsOnStandardInputAreNumberedInTheirOrder) {
  const std::string single = slurp(kFixtures / "single.dat");
  const std::string joint = slurp(kFixtures / "joint.dat");
  const std::string full = slurp(kFixtures / "full.dat");
  const fs::path stream = scratch / "stream";
  const struct {
    const char* what;
    std::string text;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {"three returns", single + joint + full, listed_as("single", "-:1") + listed_as("joint", "-:2") +
       listed_as("full", "-:3"), "", 0},
      {"LF line ends, no line end at the very end", without_cr(joint) + without_cr(single).substr(0, without_cr(single).size() - 1),
       listed_as("joint", "-:1") + listed_as("single", "-:2"), "", 0},
      {"blank lines before the first return", "\n\r\n  \n" + single, listed_as("single", "-:1"), "", 0},
      {"text before the first signature is a return of its own", "junk\n" + joint + single,
       listed_as("joint", "-:2") + listed_as("single", "-:3"), "fiscora-forms: -:1: not a FISCORA 92 return data file\n", 1},
      {"a return larger than a file may be", joint + "FSCORA92\n" + std::string(1 << 20, 'x') + "\n" + single,
       listed_as("joint", "-:1") + listed_as("single", "-:3"), "fiscora-forms: -:2: cannot be read: too large\n", 1},
      {"a signature with more on its line begins nothing", joint + "FSCORA92 and more\n",
       listed_as("joint", "-:1"), "", 0},
      {"nothing at all", "", "", "", 0},
  };
  for (const auto& c : cases) {
    std::ofstream(stream, std::ios::binary) << c.text;
    EXPECT_EQ(run("--values - <'" + stream.string() + "'"), c.status) << c.what << ": " << err;
    EXPECT_TRUE(out == c.out) << c.what;
    EXPECT_EQ(err, c.err) << c.what;
  }
  // Through a pipe, and the forms as from the files.
  EXPECT_EQ(run("- <'" + (kFixtures / "joint.dat").string() + "'"), 0) << err;
  EXPECT_TRUE(out == slurp(kFixtures / "joint.forms"));
  EXPECT_EQ(run("--values - ", "cat joint.dat single.dat |"), 0) << err;
  EXPECT_TRUE(out == listed_as("joint", "-:1") + listed_as("single", "-:2"));
  EXPECT_TRUE(temporary_directory_empty());
}

TEST_F(BatchStreamTest, FilesNamedInAList) {
  const fs::path list = scratch / "list";
  const fs::path odd = scratch / "odd\nname.dat";
  fs::copy_file(kFixtures / "single.dat", odd);
  const std::string expected = listed_as("joint", "joint.dat") + listed_as("single", "single.dat");
  // One a line, empty lines left out.
  std::ofstream(list, std::ios::binary) << "joint.dat\n\nsingle.dat\n";
  EXPECT_EQ(run("--values --files-from '" + list.string() + "'"), 0) << err;
  EXPECT_TRUE(out == expected);
  // From standard input, after names on the command line.
  std::ofstream(list, std::ios::binary) << "single.dat";
  EXPECT_EQ(run("--values joint.dat --files-from - <'" + list.string() + "'"), 0) << err;
  EXPECT_TRUE(out == expected);
  // NUL-separated: a name may hold a line feed.
  std::ofstream(list, std::ios::binary) << std::string("joint.dat\0", 10) << odd.string() << '\0';
  EXPECT_EQ(run("--values -0 --files-from '" + list.string() + "'"), 0) << err;
  EXPECT_TRUE(out == listed_as("joint", "joint.dat") + listed_as("single", odd.string()));
  // A name that is missing, a name with a NUL in a line list.
  std::ofstream(list, std::ios::binary) << "missing.dat\n" << std::string("sin\0gle.dat\n", 12) << "single.dat\n";
  EXPECT_EQ(run("--values --files-from '" + list.string() + "'"), 1);
  EXPECT_TRUE(out == listed_as("single", "single.dat"));
  EXPECT_EQ(err, "fiscora-forms: \"missing.dat\": cannot be read: no such file\n"
                 "fiscora-forms: \"sin\\x00gle.dat\": cannot be read: no such file\n");
  // A list that cannot be read.
  EXPECT_EQ(run("--values --files-from '" + (scratch / "none").string() + "'"), 1);
  EXPECT_EQ(err, "fiscora-forms: \"" + (scratch / "none").string() + "\": cannot be read: No such file or directory\n");
  EXPECT_TRUE(temporary_directory_empty());
}

// A stop asked for while standard input has nothing to give ends the run
// (a FIFO opened for reading and writing: nothing comes, nothing ends it;
// a run that does not stop is killed after ten seconds).
TEST_F(BatchStreamTest, AStopWhileWaitingForTheStreamEndsTheRun) {
  const fs::path fifo = scratch / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(run("--values - 0<>'" + fifo.string() + "'", "timeout -s KILL 10 timeout --preserve-status -s TERM 0.3 env"), 128 + SIGTERM);
  EXPECT_EQ(out, "");
}

TEST_F(BatchStreamTest, StandardInputServesOneUse) {
  for (const char* args : {"--values - single.dat", "--values - --files-from -", "--values -0 single.dat",
                           "--values --files-from", "--files-from= single.dat"}) {
    EXPECT_EQ(run(args), 2) << args;
    EXPECT_NE(err.find("usage"), std::string::npos) << args;
  }
}

// A name that would act on a terminal is shown escaped and quoted.
TEST_F(BatchStreamTest, NamesInMessagesAreQuotedWithControlsEscaped) {
  EXPECT_EQ(run("--values \"$(printf '\\033[2Jx\\ty\"z\\\\.dat')\" single.dat"), 1);
  EXPECT_EQ(err, "fiscora-forms: \"\\x1B[2Jx\\ty\\\"z\\\\.dat\": cannot be read: no such file\n");
  EXPECT_TRUE(out == slurp(kFixtures / "single.values"));
}

}  // namespace
