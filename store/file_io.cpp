#include "store/file_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fiscora::store {

namespace {

bool write_all(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A file size limit raises SIGXFSZ, whose default action ends the process.
// While a save runs it is ignored, so that the limit shows as a failed write.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    active_ = sigaction(SIGXFSZ, &ignore, &previous_) == 0;
  }
  ~IgnoreFileSizeSignal() {
    if (active_) sigaction(SIGXFSZ, &previous_, nullptr);
  }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction previous_{};
  bool active_ = false;
};

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void sync_directory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Follows `path` through symbolic links to the name of the file they lead
// to (which need not exist yet: a dangling link gets its file made).
// False for a loop or a chain too long to follow, or an unreadable link.
bool final_target(const char* path, std::string& target) {
  constexpr int kMostLinks = 40;
  target = path;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat info{};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISLNK(info.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof link) return false;
    const std::string_view to(link, static_cast<size_t>(n));
    if (to.front() == '/' || target.find('/') == std::string::npos) {
      target.assign(to);
    } else {
      target.erase(target.rfind('/') + 1);
      target.append(to);
    }
  }
  return false;
}

// Writes, flushes and closes; the descriptor is closed in every case.
bool finish_file(int fd, std::string_view data) {
  bool ok = write_all(fd, data);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  return ok;
}

}  // namespace

int read_file_text(const char* path, std::string& out, size_t max_bytes) {
  out.clear();
  if (path == nullptr || path[0] == '\0') return -1;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  // The text goes straight into `out`, sized by the file's size and one
  // byte more. A read of a regular file returns less than asked only at
  // the end of the file, so such a short read ends the reading without a
  // further read that returns nothing; a file that grew since fstat (or
  // one that shows size 0 but has content) fills the room and is read on.
  const size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  size_t room = std::min(max_bytes, expected < max_bytes ? expected + 1 : max_bytes);
  size_t got = 0;
  out.resize(room);
  while (got < max_bytes) {
    if (got == room) {
      room = std::min(max_bytes, std::max<size_t>(room * 2, 8192));
      out.resize(room);
    }
    const ssize_t n = ::read(fd, out.data() + got, room - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      out.clear();
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got < room) break;  // a short read: the end of the file
  }
  out.resize(got);
  ::close(fd);
  return 0;
}

bool openable_name(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  for (const char* p = name; *p != '\0'; ++p) {
    const auto ch = static_cast<unsigned char>(*p);
    if (ch < 32 || ch == 127) return false;
  }
  return true;
}

int save_file_safely(const char* path, std::string_view data) {
  if (path == nullptr || path[0] == '\0') return -1;
  // A name that is a symbolic link keeps the link: its target is replaced.
  std::string target;
  if (!final_target(path, target)) return -1;
  struct stat old{};
  const bool replaces = ::stat(target.c_str(), &old) == 0;
  if (replaces) {
    // The rename would replace a file that opening for writing refuses (a
    // write-protected file), or something that is no return data file.
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return -1;
  } else if (errno != ENOENT) {
    return -1;
  }

  std::string temporary = target + ".XXXXXX";
  IgnoreFileSizeSignal no_signal;
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return -1;
  bool ok = true;
  if (replaces) {
    // The owner and group stay; a user who may not give the file away keeps
    // at least its group when a member of it. The owner is set before the
    // permission bits, which a change of owner may clear.
    [[maybe_unused]] const bool owner_kept =
        ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    ok = ::fchmod(fd, static_cast<mode_t>(old.st_mode & 07777)) == 0;
  } else {
    ok = ::fchmod(fd, new_file_mode()) == 0;
  }
  ok = finish_file(fd, data) && ok;
  if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) {
    sync_directory(directory_of(target));
    return 0;
  }
  ::unlink(temporary.c_str());
  return -1;
}

int create_new_file(const char* path, std::string_view data) {
  if (path == nullptr || path[0] == '\0') return -1;
  IgnoreFileSizeSignal no_signal;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? 1 : -1;
  if (!finish_file(fd, data)) {
    const int reason = errno;
    ::unlink(path);
    errno = reason;
    return -1;
  }
  sync_directory(directory_of(path));
  return 0;
}

}  // namespace fiscora::store
