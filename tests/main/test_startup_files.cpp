/*
 * Exercises the steps a program start takes: answering the command line, making a private work
 * directory and unpacking the package's files into it. The delivery test packs generated texts
 * into a real package on disk, opens it, delivers it and compares the files and the log byte for
 * byte. The work directory test changes TMPDIR for the whole process, so it must put the old value
 * back before it ends. The command line tests capture both output streams in memory and compare
 * them with the returned status.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/command_line.h"
#include "main/package_delivery.h"
#include "main/settings.h"
#include "main/work_directory.h"
#include "tools/form_package.h"

namespace fiscora::app {
namespace {

namespace fs = std::filesystem;

// The process id keeps runs at the same time apart. Leftovers under the same name are removed
// first, so each case that reuses a name starts with an empty directory.
fs::path scratch_dir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("fiscora-startup-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A package file of the delivered files but `left_out`, each holding its
// own name, opened with `package`.
void make_package(const fs::path& dir, const char* left_out, pak::FormPackage& package) {
  // All texts are built before any pointer into them is taken: growing the vector could move the
  // strings and leave earlier data() pointers dangling.
  std::vector<std::string> texts;
  for (const char* name : kDeliveredFiles) texts.push_back(std::string("the text of ") + name + "\r\n");
  std::vector<pak::PackedFile> files;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (left_out != nullptr && std::string(kDeliveredFiles[i]) == left_out) continue;
    files.push_back({kDeliveredFiles[i], reinterpret_cast<const unsigned char*>(texts[i].data()), texts[i].size()});
  }
  // A SHA-256 digest is 32 bytes, so 64 hex digits and the closing null.
  char digest[65];
  pak::sha256_hex(reinterpret_cast<const unsigned char*>("pw"), 2, digest);
  std::string block;
  // ASSERT_TRUE returns without a value on failure, which only compiles in a void function; the
  // package is therefore handed back through the reference.
  ASSERT_TRUE(pak::build_package(files.data(), static_cast<int>(files.size()), digest, block));
  write(dir / "form.pak", block);
  std::string error;
  ASSERT_TRUE(package.open((dir / "form.pak").string(), "pw", error)) << error;
}

TEST(PackageDelivery, TheNineFilesAreWrittenPrivateWithALogOrTheFirstProblemIsNamed) {
  struct Case {
    const char* name;
    const char* left_out;     // a file the package lacks
    const char* planted;      // a link already in the directory under this name
    const char* expected;     // "" for done
  };
  const Case cases[] = {
      {"whole", nullptr, nullptr, ""},
      {"a template missing", "SCHEDB92.TMP", nullptr, "form.pak holds no SCHEDB92.TMP"},
      {"a name taken", nullptr, "iform.tmp", "Cannot write iform.tmp: File exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = scratch_dir("delivery");
    fs::create_directory(dir / "work");
    pak::FormPackage package;
    make_package(dir, c.left_out, package);
    if (c.planted) {
      write(dir / "target", "keep");
      fs::create_symlink(dir / "target", dir / "work" / c.planted);
    }
    // The path given here exists nowhere: the package is already open, and the path only has to
    // turn up in the log.
    EXPECT_EQ(deliver_package_files(package, "/there/form.pak", (dir / "work").string()), c.expected);
    // read() gives "" for a file that cannot be opened, and target exists only in the planted
    // case. So it must be empty exactly when no link was planted, and still hold "keep" otherwise.
    EXPECT_EQ(read(dir / "target").empty(), c.planted == nullptr);  // a link is never written through
    if (*c.expected == '\0') {
      std::string log = "read /there/form.pak\n";
      for (const char* name : kDeliveredFiles) {
        const std::string text = std::string("the text of ") + name + "\r\n";
        EXPECT_EQ(read(dir / "work" / name), text) << name;
        struct stat st {};
        ASSERT_EQ(::stat((dir / "work" / name).c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions to
        // compare.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
        // The log has one line per file in the order of kDeliveredFiles. SCHEDB92.TMP gives 12 +
        // 12 + 2 = 26 bytes: the lead-in, the name and the line end.
        log += std::string("wrote ") + name + ", " + std::to_string(text.size()) + " bytes\n";
      }
      EXPECT_EQ(read(dir / "work" / kStartupLog), log);
    }
    fs::remove_all(dir);
  }
}

TEST(WorkDirectory, MadePrivateUnderTmpdirAndRemovedWhole) {
  const fs::path root = scratch_dir("work");
  const char* old = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards old serves only
  // to tell whether the variable was set.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", (root.string() + "/").c_str(), 1);
  std::string error;
  std::string a = make_work_directory(error);
  std::string b = make_work_directory(error);
  ASSERT_FALSE(a.empty()) << error;
  ASSERT_FALSE(b.empty()) << error;
  EXPECT_NE(a, b);
  // TMPDIR was set with a trailing slash; the directory must still lie directly in root.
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
  // Only "outside" is left, so both work directories are gone and the link was removed without its
  // target.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);

  ::setenv("TMPDIR", (root / "missing").c_str(), 1);
  // Failure is an empty name, with the path tried and the system's reason in error.
  EXPECT_EQ(make_work_directory(error), "");
  EXPECT_NE(error.find((root / "missing").string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

  // An unset variable is unset again, since an empty TMPDIR is not the same as none.
  if (old) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  fs::remove_all(root);
}

// What answer_command_line writes to each stream.
struct Answer {
  // -1 when the start should go on, 0 when help or the version was printed, 2 for a usage error.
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
  // Closing flushes the memory streams and settles their buffer pointers and sizes, so it comes
  // before the copies. The buffers then belong to the caller, who frees them.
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
  // The joined string is empty only if all three parts are.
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
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(a.out.rfind("usage: fiscora [FILE] ", 0), 0u) << a.out;
    EXPECT_NE(a.out.find("(also -V)"), std::string::npos) << a.out;
    EXPECT_EQ(a.err, "");
  }

  struct Named {
    std::initializer_list<const char*> args;
    const char* file;
  };
  // After "--" the next argument is a file name even if it looks like an option.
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
  // The version and help options count only as the sole argument: with a second one, the first is
  // reported as unknown.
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
