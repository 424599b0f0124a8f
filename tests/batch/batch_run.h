// Running fiscora-forms from the tests: in the fixture directory, with a
// scratch directory of the test's own as TMPDIR, so that anything the
// program leaves behind shows.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fiscora::testing {

namespace fs = std::filesystem;

inline const fs::path kFixtures = fs::path(FISCORA_SOURCE_DIR) / "tests/fixtures";
inline const fs::path kProgram = fs::path(FISCORA_BINARY_DIR) / "fiscora-forms";

inline std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lines of the listing of `values` (the committed listing of `fixture`)
// with the file name as given on the command line.
inline std::string renamed(const std::string& values, const std::string& fixture, const std::string& name) {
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

struct BatchRun : ::testing::Test {
  fs::path scratch;
  std::string out, err;
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = fs::temp_directory_path() / ("fiscora-batch-" + std::to_string(::getpid()) + "-" +
                                           test->test_suite_name() + "-" + test->name());
    fs::remove_all(scratch);
    fs::create_directories(scratch / "tmp");
  }
  void TearDown() override { fs::remove_all(scratch); }
  // Runs the program with `args`; `before` is shell text in front of it
  // (variables, a limit, a trap), `output` where standard output goes (by
  // default a file whose text lands in `out`).
  int run(const std::string& args, const std::string& before = "", const std::string& output = "") {
    const std::string out_path = output.empty() ? (scratch / "out").string() : output;
    const std::string command = "cd '" + kFixtures.string() + "' && " + before + " TMPDIR='" +
                                (scratch / "tmp").string() + "' '" + kProgram.string() + "' " + args + " >'" +
                                out_path + "' 2>'" + (scratch / "err").string() + "'";
    const int status = std::system(command.c_str());
    out = output.empty() ? slurp(scratch / "out") : "";
    err = slurp(scratch / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool temporary_directory_empty() const { return fs::is_empty(scratch / "tmp"); }
};

}  // namespace fiscora::testing
