/*
 * Copies the delivered files out of the package one by one and stops at the first that is absent
 * or cannot be written; those already written stay in the directory. The log text grows in memory
 * alongside and is written last, after a full delivery only.
 */
#include "main/package_delivery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "main/settings.h"

namespace fiscora::app {

namespace {

// Creates `path`, which must not exist yet, with `bytes`. 0, or errno.
int write_new_file(const std::string& path, std::string_view bytes) {
  // O_EXCL makes an existing name, even a symbolic link, an error, and 0600 keeps the file to its
  // owner.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so EIO is reported and the loop ends.
      error = n < 0 ? errno : EIO;
      break;
    }
    // A short write is continued: 4096 of 5000 bytes taken leaves 904.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  // An earlier write error wins over one from close.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

std::string deliver_package_files(const pak::FormPackage& package, const std::string& package_path,
                                  const std::string& directory) {
  std::string log = "read " + package_path + "\n";
  for (const char* name : kDeliveredFiles) {
    std::string_view bytes;
    if (!package.file(name, bytes)) return std::string(kFormPackage) + " holds no " + name;
    if (const int error = write_new_file(directory + "/" + name, bytes); error != 0)
      return std::string("Cannot write ") + name + ": " + std::strerror(error);
    log += "wrote " + std::string(name) + ", " + std::to_string(bytes.size()) + " bytes\n";
  }
  // The log is for the curious: one that cannot be written stops nothing.
  (void)write_new_file(directory + "/" + kStartupLog, log);
  return "";
}

}  // namespace fiscora::app
