#include "main/package_delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "main/settings.h"

namespace fiscora::app {

namespace {

// Only the end of a long log is read: the last line is all that is shown.
constexpr off_t kLogTailBytes = 4096;

bool readable_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  ::close(fd);
  return ok;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

const char* first_missing_delivery(const std::string& directory) {
  for (const char* name : kDeliveredFiles)
    if (!readable_file(directory + "/" + name)) return name;
  return nullptr;
}

std::string last_log_line(const std::string& path, size_t width) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return "";
  struct stat st {};
  std::string tail;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t start = std::max<off_t>(st.st_size - kLogTailBytes, 0);
    tail.resize(static_cast<size_t>(st.st_size - start));
    const ssize_t n = ::pread(fd, tail.data(), tail.size(), start);
    tail.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  ::close(fd);

  size_t end = tail.size();
  while (end > 0 && blank(tail[end - 1])) --end;
  if (end == 0) return "";
  size_t begin = tail.rfind('\n', end - 1);
  begin = begin == std::string::npos ? 0 : begin + 1;
  while (begin < end && blank(tail[begin])) ++begin;
  std::string line = tail.substr(begin, std::min(end - begin, width));
  for (char& c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = '?';
  }
  return line;
}

}  // namespace fiscora::app
