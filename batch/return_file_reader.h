// Reads return data files one after another into one buffer that is kept
// for the next file: open, one read, close. The file's kind is asked for
// only when the read does not tell (nothing read, the buffer filled), so
// that a regular file of ordinary size costs three system calls.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace fiscora::batch {

// A return data file holds at most 2000 lines of at most 81 bytes; a file
// larger than this is refused as too large.
inline constexpr std::size_t kMaxReturnFileBytes = 1 << 20;
// What read() says of a file not read for being no plain file.
inline constexpr char kNotReadAgain[] = "not read a second time";  // one address in every unit

class ReturnFileReader {
 public:
  ReturnFileReader();

  // Reads `path`. Returns nullptr with `text` set to its bytes (valid until
  // the next read), or why it cannot be read: "no such file", "not a
  // regular file", "permission denied", "too large" or the system's text.
  // With `plain_only`, a file that is not a plain one is not read at all
  // (kNotReadAgain): what a pipe or device gave once may not come again.
  const char* read(const char* path, std::string_view& text, bool plain_only = false);

 private:
  std::unique_ptr<char[]> buffer_;  // kMaxReturnFileBytes and one byte more
};

}  // namespace fiscora::batch
