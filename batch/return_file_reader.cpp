#include "batch/return_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fiscora::batch {

namespace {

constexpr const char* kNoSuchFile = "no such file";
constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kPermissionDenied = "permission denied";
constexpr const char* kTooLarge = "too large";

const char* reason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kNoSuchFile;
    case EACCES:
    case EPERM:
      return kPermissionDenied;
    case EISDIR:
    case EAGAIN:  // a pipe or terminal with nothing to read yet
    case ENXIO:   // a device without its hardware, a socket
    case ENODEV:
      return kNotRegular;
    case EFBIG:
    case EOVERFLOW:
      return kTooLarge;
    default:
      break;
  }
  const char* text = strerrordesc_np(error);
  return text != nullptr ? text : "cannot be opened";
}

}  // namespace

ReturnFileReader::ReturnFileReader() : buffer_(std::make_unique_for_overwrite<char[]>(kMaxReturnFileBytes + 1)) {}

const char* ReturnFileReader::read(const char* path, std::string_view& text, bool plain_only) {
  text = {};
  // Not blocking: a FIFO without a writer or data must not hold the run up.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return reason(errno);
  if (plain_only) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      return kNotReadAgain;
    }
  }
  ssize_t n;
  do {
    n = ::read(fd, buffer_.get(), kMaxReturnFileBytes + 1);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int error = errno;
    ::close(fd);
    return reason(error);
  }
  const auto size = static_cast<std::size_t>(n);
  if (size == 0 || size > kMaxReturnFileBytes) {
    // Nothing read: an empty file, or a device or pipe that gives nothing;
    // the buffer filled: a large file or an endless device.
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) return kNotRegular;
    if (size > kMaxReturnFileBytes) return kTooLarge;
    return nullptr;
  }
  ::close(fd);
  text = std::string_view(buffer_.get(), size);
  return nullptr;
}

}  // namespace fiscora::batch
