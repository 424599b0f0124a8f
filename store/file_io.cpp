#include "store/file_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/file_calls.h"
#include "store/link_rule.h"

namespace fiscora::store {

namespace {

constexpr mode_t kPrivateMode = 0600;

bool write_all(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = file_calls().write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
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

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The errno of a failed step as a problem of saving: a name that is not
// there means a directory on the way is missing.
FileProblem save_problem(int error) {
  const FileProblem problem = problem_of_errno(error);
  return problem == FileProblem::kNotFound ? FileProblem::kNoDirectory : problem;
}

// Follows `path` through symbolic links to the name of the file they lead
// to (which need not exist yet: a dangling link gets its file made). Every
// link passes the shared-directory rule.
FileProblem final_target(const char* path, std::string& target) {
  constexpr int kMostLinks = 40;
  target = path;
  for (int followed = 0; followed <= kMostLinks; ++followed) {
    struct stat info{};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? FileProblem::kNone : save_problem(errno);
    if (!S_ISLNK(info.st_mode)) return FileProblem::kNone;
    struct stat directory{};
    if (::stat(directory_of(target).c_str(), &directory) != 0) return save_problem(errno);
    if (!link_may_be_followed(info, directory, ::geteuid())) return FileProblem::kUnsafeLink;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), link, sizeof link);
    if (n <= 0) return save_problem(errno);
    if (static_cast<size_t>(n) >= sizeof link) return FileProblem::kNameTooLong;
    const std::string_view to(link, static_cast<size_t>(n));
    if (to.front() == '/' || target.find('/') == std::string::npos) {
      target.assign(to);
    } else {
      target.erase(target.rfind('/') + 1);
      target.append(to);
    }
  }
  return FileProblem::kLinkLoop;
}

// Writes, flushes and closes; the descriptor is closed in every case and
// errno tells why it failed.
bool finish_file(int fd, std::string_view data) {
  bool ok = write_all(fd, data) && file_calls().fsync_file(fd) == 0;
  const int reason = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok && reason != 0) errno = reason;
  return ok;
}

// A second name for the file about to be replaced, so that a replacement
// whose directory cannot be flushed can be taken back. Empty when the file
// system gives no second names.
std::string keep_old_file(const std::string& target) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = target + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    ::close(fd);
    ::unlink(name.c_str());
    if (::link(target.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

// Writes `data` over the file `target` itself, keeping its inode: used for
// a file with several names, once its old contents are safe elsewhere. A
// failure puts the old contents back as far as it can.
FileProblem write_in_place(const std::string& target, std::string_view data, std::string_view old) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return save_problem(errno);
  bool ok = write_all(fd, data) && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 &&
            file_calls().fsync_file(fd) == 0;
  const int reason = errno;
  if (!ok) {
    (void)::lseek(fd, 0, SEEK_SET);
    // Best effort: the save is reported failed whatever this gives.
    [[maybe_unused]] const bool restored =
        write_all(fd, old) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
  }
  ok = (::close(fd) == 0) && ok;
  return ok ? FileProblem::kNone : save_problem(reason != 0 ? reason : errno);
}

FileProblem replace_by_rename(const std::string& target, std::string_view data, const SaveOptions& options,
                              const struct stat* old) {
  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return save_problem(errno);
  bool ok = true;
  if (options.exact_mode >= 0) {
    ok = ::fchmod(fd, static_cast<mode_t>(options.exact_mode & 07777)) == 0;
  } else if (old != nullptr) {
    // The owner and group stay; a user who may not give the file away keeps
    // at least its group when a member of it. The owner is set before the
    // permission bits, which a change of owner may clear.
    [[maybe_unused]] const bool owner_kept =
        ::fchown(fd, old->st_uid, old->st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0;
    ok = ::fchmod(fd, static_cast<mode_t>(old->st_mode & 07777)) == 0;
  } else {
    ok = ::fchmod(fd, kPrivateMode) == 0;
  }
  errno = 0;
  ok = finish_file(fd, data) && ok;
  if (!ok) {
    const int reason = errno;
    ::unlink(temporary.c_str());
    return save_problem(reason != 0 ? reason : EIO);
  }
  const int directory = ::open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const std::string kept = old != nullptr && directory >= 0 ? keep_old_file(target) : std::string();
  FileProblem problem = FileProblem::kNone;
  if (file_calls().rename(temporary.c_str(), target.c_str()) != 0) {
    problem = save_problem(errno);
    ::unlink(temporary.c_str());
  } else if (directory >= 0 && file_calls().fsync_directory(directory) != 0) {
    // The new name may not be on the disk: give the old file its name back.
    problem = save_problem(errno);
    if (!kept.empty() && ::rename(kept.c_str(), target.c_str()) == 0) {
      (void)::fsync(directory);
    } else if (kept.empty() && old == nullptr) {
      ::unlink(target.c_str());
    }
  }
  if (!kept.empty()) ::unlink(kept.c_str());
  if (directory >= 0) ::close(directory);
  return problem;
}

// Reads at most `limit` bytes of the regular file open on `fd` (status
// `info`) into `out`. The text goes straight into `out`, sized by the
// file's size and one byte more. A read of a regular file returns less than
// asked only at the end of the file, so such a short read ends the reading
// without a further read that returns nothing; a file that grew since fstat
// (or one that shows size 0 but has content) fills the room and is read on.
FileProblem read_up_to(int fd, const struct stat& info, std::string& out, size_t limit) {
  const size_t expected = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  size_t room = std::min(limit, expected < limit ? expected + 1 : limit);
  size_t got = 0;
  out.resize(room);
  while (got < limit) {
    if (got == room) {
      room = std::min(limit, std::max<size_t>(room * 2, 8192));
      out.resize(room);
    }
    const ssize_t n = ::read(fd, out.data() + got, room - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.clear();
      return problem_of_errno(errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got < room) break;  // a short read: the end of the file
  }
  out.resize(got);
  return FileProblem::kNone;
}

}  // namespace

int open_for_reading(const char* path, FileProblem& problem) {
  problem = FileProblem::kNone;
  if (path == nullptr || path[0] == '\0') {
    problem = FileProblem::kNotFound;
    return -1;
  }
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) problem = problem_of_errno(errno);
  return fd;
}

FileProblem read_whole_file(int fd, std::string& out, size_t max_bytes, struct stat& info) {
  out.clear();
  if (::fstat(fd, &info) != 0) return problem_of_errno(errno);
  if (S_ISDIR(info.st_mode)) return FileProblem::kIsDirectory;
  if (!S_ISREG(info.st_mode)) return FileProblem::kNotRegular;
  // One byte beyond `max_bytes` tells a file that is too large.
  if (const FileProblem problem = read_up_to(fd, info, out, max_bytes + 1); problem != FileProblem::kNone)
    return problem;
  if (out.size() > max_bytes) {
    out.clear();
    return FileProblem::kTooLarge;
  }
  return FileProblem::kNone;
}

int read_file_text(const char* path, std::string& out, size_t max_bytes) {
  out.clear();
  FileProblem problem = FileProblem::kNone;
  const int fd = open_for_reading(path, problem);
  if (fd < 0) return -1;
  struct stat info{};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  problem = regular ? read_up_to(fd, info, out, max_bytes) : FileProblem::kNotRegular;
  ::close(fd);
  return problem == FileProblem::kNone ? 0 : -1;
}

bool openable_name(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  for (const char* p = name; *p != '\0'; ++p) {
    const auto ch = static_cast<unsigned char>(*p);
    if (ch < 32 || ch == 127) return false;
  }
  return true;
}

FileProblem save_file_safely(const char* path, std::string_view data, const SaveOptions& options) {
  if (path == nullptr || path[0] == '\0') return FileProblem::kNotFound;
  // A name that is a symbolic link keeps the link: its target is replaced.
  std::string target;
  if (const FileProblem problem = final_target(path, target); problem != FileProblem::kNone) return problem;
  struct stat old{};
  const bool replaces = ::stat(target.c_str(), &old) == 0;
  if (replaces) {
    // The rename would replace a file that opening for writing refuses (a
    // write-protected file), or something that is no return data file.
    if (S_ISDIR(old.st_mode)) return FileProblem::kIsDirectory;
    if (!S_ISREG(old.st_mode)) return FileProblem::kNotRegular;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return save_problem(errno);
  } else if (errno != ENOENT) {
    return save_problem(errno);
  }

  IgnoreFileSizeSignal no_signal;
  if (replaces && old.st_nlink > 1 && options.copy_before_in_place != nullptr) {
    std::string before;
    if (read_file_text(target.c_str(), before, static_cast<size_t>(old.st_size) + 1) != 0) return save_problem(errno);
    SaveOptions copy;
    copy.exact_mode = static_cast<int>(old.st_mode & kPrivateMode);
    if (const FileProblem problem = save_file_safely(options.copy_before_in_place, before, copy);
        problem != FileProblem::kNone)
      return problem;
    return write_in_place(target, data, before);
  }
  return replace_by_rename(target, data, options, replaces ? &old : nullptr);
}

int create_new_file(const char* path, std::string_view data, unsigned mode) {
  if (path == nullptr || path[0] == '\0') return -1;
  IgnoreFileSizeSignal no_signal;
  // Never wider than asked while it is made, then exactly that.
  const mode_t bits = static_cast<mode_t>(mode & 07777);
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, bits);
  if (fd < 0) return errno == EEXIST ? 1 : -1;
  bool ok = ::fchmod(fd, bits) == 0;
  if (!ok) {
    const int reason = errno;
    ::close(fd);
    errno = reason;
  }
  ok = ok && finish_file(fd, data);  // which closes the descriptor
  if (!ok) {
    const int reason = errno;
    ::unlink(path);
    errno = reason;
    return -1;
  }
  const std::string directory = directory_of(path);
  const int dir_fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    (void)::fsync(dir_fd);
    ::close(dir_fd);
  }
  return 0;
}

}  // namespace fiscora::store
