// The returns of a stream and the names of a list, cut where they end
// whatever the reads bring: a signature line or a name may straddle the
// end of one read and the start of the next.
#include "batch/return_source.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace fiscora::batch {
namespace {

// What a source gives for `bytes` read from a file: the texts of a stream
// or the names of a list.
std::vector<std::string> items_of(const std::string& bytes, bool stream, bool nul_separated = false) {
  char path[] = "/tmp/fiscora-source-test.XXXXXX";
  const int fd = ::mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::lseek(fd, 0, SEEK_SET);
  ReturnSource source({});
  if (stream) {
    source.use_stream(fd);
  } else {
    source.add_list(fd, "list", nul_separated);
  }
  std::vector<std::string> items;
  ReturnBatch batch;
  while (source.next(batch, 7, 1 << 16)) {
    for (const ReturnItem& item : batch.items) {
      items.push_back(stream ? std::string(batch.text(item)) : std::string(batch.whole_name(item)));
      if (stream) {
        EXPECT_EQ(std::string(batch.name(item)), "-:" + std::to_string(items.size()));
      }
    }
  }
  EXPECT_EQ(source.failure(), "");
  ::close(fd);
  ::unlink(path);
  return items;
}

// A read takes 64 KiB: the boundary between the first two returns is put
// at every place around the end of the first read.
TEST(ReturnSource, StreamCutAtEverySignatureLineWhereverTheReadsEnd) {
  constexpr size_t kRead = 64 * 1024;
  for (const std::string end_of_line : {"\n", "\r\n"}) {
    const std::string signature = "FSCORA92" + end_of_line;
    const std::string body = "  0  0" + end_of_line + "  0  0  0 Carl" + end_of_line;
    for (size_t first = kRead - 14; first <= kRead + 2; ++first) {
      SCOPED_TRACE(std::to_string(first) + (end_of_line.size() == 2 ? " CR LF" : " LF"));
      std::string one = signature + body;
      one += std::string(first - one.size() - end_of_line.size(), 'x') + end_of_line;
      ASSERT_EQ(one.size(), first);
      const std::string two = signature + body;
      const std::string three = signature + "FSCORA92 not a signature" + end_of_line;
      const std::vector<std::string> items = items_of(one + two + three + two, true);
      ASSERT_EQ(items.size(), 4u);
      EXPECT_EQ(items[0], one);
      EXPECT_EQ(items[1], two);
      EXPECT_EQ(items[2], three);
      EXPECT_EQ(items[3], two);
    }
  }
}

TEST(ReturnSource, NamesCutWhereverTheReadsEnd) {
  constexpr size_t kRead = 64 * 1024;
  for (const bool nul : {false, true}) {
    const char end = nul ? '\0' : '\n';
    for (size_t shift = 0; shift < 12; ++shift) {
      // Names of ten bytes with their end, the first longer by `shift`;
      // then an empty name, which names nothing, and a last one that ends
      // without an end mark.
      std::vector<std::string> expected{std::string(9 + shift, 'a')};
      while ((expected.size() + 1) * 10 + shift < kRead + 20) expected.push_back("n" + std::to_string(1000000 + expected.size()) + "d");
      std::string bytes;
      for (const std::string& name : expected) bytes += name + end;
      bytes += end;
      bytes += "c d.dat";
      expected.push_back("c d.dat");
      EXPECT_EQ(items_of(bytes, false, nul), expected) << shift;
    }
  }
  // A name longer than any file name is refused, not kept whole.
  const std::vector<std::string> names = items_of(std::string(100000, 'x') + "\nb.dat\n", false);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], std::string(64, 'x'));
  EXPECT_EQ(names[1], "b.dat");
}

}  // namespace
}  // namespace fiscora::batch
