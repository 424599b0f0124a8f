// A return read a second time, beside a thread late with it, is read only
// from a plain file: what a pipe gave the first reading stays with it.
#include "batch/return_file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace fiscora::batch {
namespace {

struct Scratch {
  std::string dir;
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/reader.XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
  }
  ~Scratch() {
    if (dir.empty()) return;
    ::unlink((dir + "/fifo").c_str());
    ::unlink((dir + "/plain.dat").c_str());
    ::rmdir(dir.c_str());
  }
};

TEST(ReturnFileReader, ASecondReadingTakesPlainFilesOnly) {
  Scratch scratch;
  ASSERT_FALSE(scratch.dir.empty());
  const std::string plain = scratch.dir + "/plain.dat";
  const std::string fifo = scratch.dir + "/fifo";
  {
    const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "FSCORA92\n", 9), 9);
    ::close(fd);
  }
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The pipe holds a return, kept open for writing so that it does not end.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "FSCORA92\n", 9), 9);

  ReturnFileReader reader;
  std::string_view text;
  EXPECT_EQ(reader.read(plain.c_str(), text, true), nullptr);
  EXPECT_EQ(text, "FSCORA92\n");
  EXPECT_EQ(reader.read(fifo.c_str(), text, true), kNotReadAgain);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(reader.read("/dev/zero", text, true), kNotReadAgain);
  // Nothing was taken from the pipe: the first reading still gets it all.
  EXPECT_EQ(reader.read(fifo.c_str(), text), nullptr);
  EXPECT_EQ(text, "FSCORA92\n");
  ::close(writer);
}

}  // namespace
}  // namespace fiscora::batch
