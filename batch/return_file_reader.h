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

class ReturnFileReader {
 public:
  ReturnFileReader();

  // Reads `path`. Returns nullptr with `text` set to its bytes (valid until
  // the next read), or why it cannot be read: "no such file", "not a
  // regular file", "permission denied", "too large" or the system's text.
  const char* read(const char* path, std::string_view& text);

 private:
  std::unique_ptr<char[]> buffer_;  // kMaxReturnFileBytes and one byte more
};

}  // namespace fiscora::batch
