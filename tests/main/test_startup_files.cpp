#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "main/command_line.h"
#include "main/package_delivery.h"
#include "main/settings.h"
#include "main/work_directory.h"

namespace fiscora::app {
namespace {

namespace fs = std::filesystem;

fs::path scratch_dir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("fiscora-startup-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(StartupLog, LastLineShownIsTheLastOneWithTextMadePrintable) {
  const fs::path dir = scratch_dir("log");
  struct Case {
    const char* name;
    std::string text;
    size_t width;
    const char* expected;
  };
  const Case cases[] = {
      {"plain", "extracting: pform.tmp\nWrong password\n", 64, "Wrong password"},
      {"no final line feed", "a\nlast", 64, "last"},
      {"blank lines and CRLF after it", "first\r\n  disk full  \r\n\r\n   \n", 64, "disk full"},
      {"controls and 8-bit bytes", "x\n\x1b[31mred\x07 \xc3\xa9\n", 64, "?[31mred? ??"},
      {"clipped to the width", "0123456789abcdef\n", 10, "0123456789"},
      {"only blanks", " \n\n\t\n", 64, ""},
      {"empty", "", 64, ""},
      // Only the end of a long log is read; its last line is still found.
      {"long log", std::string(100000, 'z') + "\nthe end\n", 64, "the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(dir / "log", c.text);
    EXPECT_EQ(last_log_line((dir / "log").string(), c.width), c.expected);
  }
  EXPECT_EQ(last_log_line((dir / "missing").string(), 64), "");
  fs::remove_all(dir);
}

TEST(PackageDelivery, TheFirstMissingFileInOrderIsNamed) {
  const fs::path dir = scratch_dir("delivery");
  EXPECT_STREQ(first_missing_delivery(dir.string()), "pform.tmp");
  for (const char* name : kDeliveredFiles) write(dir / name, "x");
  EXPECT_EQ(first_missing_delivery(dir.string()), nullptr);
  // Empty, a directory of the name, unreadable: not delivered.
  write(dir / "dform.tmp", "");
  EXPECT_STREQ(first_missing_delivery(dir.string()), "dform.tmp");
  write(dir / "dform.tmp", "x");
  fs::remove(dir / "SCHEDA92.TMP");
  fs::create_directory(dir / "SCHEDA92.TMP");
  EXPECT_STREQ(first_missing_delivery(dir.string()), "SCHEDA92.TMP");
  fs::remove(dir / "SCHEDA92.TMP");
  write(dir / "scheda92.tmp", "x");  // names are exact: another case is not the file
  EXPECT_STREQ(first_missing_delivery(dir.string()), "SCHEDA92.TMP");
  fs::remove_all(dir);
}

TEST(WorkDirectory, MadePrivateUnderTmpdirAndRemovedWhole) {
  const fs::path root = scratch_dir("work");
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", (root.string() + "/").c_str(), 1);
  std::string error;
  std::string a = make_work_directory(error);
  std::string b = make_work_directory(error);
  ASSERT_FALSE(a.empty()) << error;
  ASSERT_FALSE(b.empty()) << error;
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), root);
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // What a package may leave: files, folders, a link to something outside.
  write(root / "outside", "keep");
  fs::create_directories(fs::path(a) / "sub" / "deeper");
  write(fs::path(a) / "sub" / "deeper" / "f", "x");
  fs::create_symlink(root / "outside", fs::path(a) / "link");
  remove_work_directory(a);
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(fs::exists(root / "outside"));
  remove_work_directory(b);
  remove_work_directory(b);  // a second time, or for "": nothing happens
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);

  ::setenv("TMPDIR", (root / "missing").c_str(), 1);
  EXPECT_EQ(make_work_directory(error), "");
  EXPECT_NE(error.find((root / "missing").string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  if (old) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  fs::remove_all(root);
}

// What answer_command_line writes to each stream.
struct Answer {
  int status;
  std::string out;
  std::string err;
  std::string file;
};

Answer answer(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"fiscora"};
  argv.insert(argv.end(), args.begin(), args.end());
  char* out_text = nullptr;
  char* err_text = nullptr;
  size_t out_size = 0;
  size_t err_size = 0;
  std::FILE* out = open_memstream(&out_text, &out_size);
  std::FILE* err = open_memstream(&err_text, &err_size);
  Answer a;
  a.status = answer_command_line(static_cast<int>(argv.size()), argv.data(), out, err, a.file);
  std::fclose(out);
  std::fclose(err);
  a.out.assign(out_text, out_size);
  a.err.assign(err_text, err_size);
  std::free(out_text);
  std::free(err_text);
  return a;
}

TEST(CommandLine, HelpAndVersionOnStandardOutputAFileToReadOtherwiseUsageError) {
  const Answer none = answer({});
  EXPECT_EQ(none.status, -1);
  EXPECT_EQ(none.out + none.err + none.file, "");

  for (const char* version : {"--version", "-V"}) {
    const Answer a = answer({version});
    EXPECT_EQ(a.status, 0) << version;
    EXPECT_EQ(a.out, std::string("fiscora (FISCORA 92) ") + FISCORA_VERSION + "\n");
    EXPECT_EQ(a.err, "");
  }

  for (const char* help : {"--help", "-h"}) {
    const Answer a = answer({help});
    EXPECT_EQ(a.status, 0) << help;
    EXPECT_EQ(a.out.rfind("usage: fiscora [FILE] ", 0), 0u) << a.out;
    EXPECT_NE(a.out.find("(also -V)"), std::string::npos) << a.out;
    EXPECT_EQ(a.err, "");
  }

  struct Named {
    std::initializer_list<const char*> args;
    const char* file;
  };
  const Named named[] = {{{"mine.dat"}, "mine.dat"}, {{"mine"}, "mine"}, {{"--", "-odd"}, "-odd"},
                         {{"--", "--help"}, "--help"}};
  for (const Named& n : named) {
    const Answer a = answer(n.args);
    EXPECT_EQ(a.status, -1) << n.file;
    EXPECT_EQ(a.file, n.file);
    EXPECT_EQ(a.out + a.err, "");
  }

  struct Bad {
    std::initializer_list<const char*> args;
    const char* reason;
  };
  const Bad bad[] = {{{"--colour"}, "unknown option --colour"},
                     {{"a.dat", "b.dat"}, "unexpected argument b.dat"},
                     {{"--version", "--help"}, "unknown option --version"},
                     {{"-V", "x"}, "unknown option -V"},
                     {{"-"}, "unknown option -"},
                     {{"--"}, "a file name must follow --"},
                     {{""}, "empty file name \"\""}};
  for (const Bad& b : bad) {
    const Answer a = answer(b.args);
    EXPECT_EQ(a.status, 2) << b.reason;
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.file, "");
    EXPECT_NE(a.err.find(std::string("fiscora: ") + b.reason + "\nusage: fiscora "), std::string::npos) << a.err;
  }
}

}  // namespace
}  // namespace fiscora::app
