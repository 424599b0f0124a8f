// The system calls a save makes to put a file on the disk, behind one table
// so that tests can make each of them fail in turn. The program itself never
// changes the table.
#pragma once

#include <sys/types.h>

namespace fiscora::store {

struct FileCalls {
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync_file)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*fsync_directory)(int fd);
};

// The calls in use: the system's own unless a test put others in place.
const FileCalls& file_calls();

// Puts `calls` in place for the lifetime of the object (tests only).
class ReplacedFileCalls {
 public:
  explicit ReplacedFileCalls(const FileCalls& calls);
  ~ReplacedFileCalls();
  ReplacedFileCalls(const ReplacedFileCalls&) = delete;
  ReplacedFileCalls& operator=(const ReplacedFileCalls&) = delete;

 private:
  const FileCalls* previous_;
};

}  // namespace fiscora::store
