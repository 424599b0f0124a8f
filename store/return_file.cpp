/*
 * Opens, takes over and saves the return data file, and tells whether a save would overwrite
 * something unexpected. Opening checks the text and keeps it with the descriptor in an
 * OpenedReturnFile; taking it then fills the store and moves path, standing and descriptor into
 * the ReturnFileState. That state is what save_target compares the disk with, and a successful
 * save renews it. Opening must have succeeded before the file is taken, and save_target has to be
 * asked before saving, since the save itself does not compare.
 */
#include "store/return_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "store/file_io.h"
#include "store/return_file_format.h"

namespace fiscora::store {

namespace {

// FNV-1a over the bytes: enough to tell a file that someone rewrote within
// one tick of the clock at the same size.
uint64_t digest_of(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char ch : bytes) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The status and the bytes must come from the same reading, otherwise the standing describes no
// file that ever existed. The mode keeps the permission bits with setuid, setgid and sticky, and
// drops the file type.
FileStanding standing_of(const struct stat& info, std::string_view bytes) {
  FileStanding standing;
  standing.device = info.st_dev;
  standing.inode = info.st_ino;
  standing.size = info.st_size;
  standing.modified = info.st_mtim;
  standing.digest = digest_of(bytes);
  standing.mode = static_cast<mode_t>(info.st_mode & 07777);
  return standing;
}

// The mode is left out, so a chmod alone does not count as a change.
bool same_status(const FileStanding& a, const FileStanding& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
         a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace

OpenedReturnFile::~OpenedReturnFile() {
  if (fd >= 0) ::close(fd);
}

FileProblem open_return_file(const std::string& path, OpenedReturnFile& opened) {
  // The same object may be used for a second attempt; its earlier descriptor is closed first so
  // that it does not leak.
  if (opened.fd >= 0) ::close(opened.fd);
  opened.fd = -1;
  opened.path = path;
  opened.text.clear();
  FileProblem problem = FileProblem::kNone;
  const int fd = open_for_reading(path.c_str(), problem);
  if (fd < 0) return problem;
  struct stat info{};
  problem = read_whole_file(fd, opened.text, kMaxReturnFileBytes, info);
  if (problem == FileProblem::kNone) {
    const ReturnTextCheck check = check_return_text(opened.text);
    if (!check.accepted) {
      problem = FileProblem::kNotOurs;
    } else if (!check.whole) {
      problem = FileProblem::kTooManyLines;
    }
  }
  if (problem != FileProblem::kNone) {
    ::close(fd);
    opened.text.clear();
    return problem;
  }
  opened.fd = fd;
  opened.standing = standing_of(info, opened.text);
  // A file held elsewhere is still opened; this flag leaves the decision to the caller.
  opened.open_elsewhere = ReturnFileLock::held_elsewhere(fd);
  return FileProblem::kNone;
}

void take_return_file(FieldStore& store, ReturnFileState& state, OpenedReturnFile& opened,
                      const std::string& backup_path) {
  std::string backup;
  (void)read_return_data(store, opened.text, &backup);
  SaveOptions private_copy;
  // The copy never gets group or other bits: a file of mode 0644 gives 0600, one of 0444 gives
  // 0400.
  private_copy.exact_mode = static_cast<int>(opened.standing.mode & 0600);
  // A backup that fails does not stop the file from being taken.
  if (!backup_path.empty()) (void)save_file_safely(backup_path.c_str(), backup, private_copy);
  state.path = opened.path;
  state.standing = opened.standing;
  (void)state.lock.hold(opened.fd);
  // The lock has been handed the descriptor, so the destructor must not close it as well.
  opened.fd = -1;
}

SaveTarget save_target(const ReturnFileState& state, const std::string& path) {
  struct stat info{};
  // The check comes before the open, and a directory or a device also counts as new here; the save
  // is what refuses those.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return SaveTarget::kNew;
  FileProblem problem = FileProblem::kNone;
  const int fd = open_for_reading(path.c_str(), problem);
  if (fd < 0) {
    // There but not readable: the save refuses it or replaces it.
    const bool ours = !state.path.empty() && (path == state.path || (info.st_dev == state.standing.device &&
                                                                         info.st_ino == state.standing.inode));
    return ours ? SaveTarget::kChanged : SaveTarget::kOtherFile;
  }
  std::string bytes;
  const FileProblem read = read_whole_file(fd, bytes, kMaxReturnFileBytes, info);
  ::close(fd);
  // Either the same name or the same device and inode makes it the run's file, so a second path or
  // a hard link to it is recognised too. The status is the one read from the descriptor.
  const bool ours = !state.path.empty() &&
                    (path == state.path || (info.st_dev == state.standing.device && info.st_ino == state.standing.inode));
  if (!ours) return SaveTarget::kOtherFile;
  // The run's own file that is now too large or unreadable cannot match what was read.
  if (read != FileProblem::kNone) return SaveTarget::kChanged;
  const FileStanding now = standing_of(info, bytes);
  return same_status(now, state.standing) && now.digest == state.standing.digest ? SaveTarget::kSame
                                                                                  : SaveTarget::kChanged;
}

FileProblem save_return_file(const FieldStore& store, ReturnFileState& state, const std::string& path,
                             const std::string& backup_path) {
  std::string text;
  write_return_data(store, text);
  SaveOptions options;
  options.copy_before_in_place = backup_path.empty() ? nullptr : backup_path.c_str();
  // On failure the state stays as it was, so the old path, standing and lock remain in force.
  if (const FileProblem problem = save_file_safely(path.c_str(), text, options); problem != FileProblem::kNone)
    return problem;
  // The saved file is the run's file now, as it stands on the disk.
  state.path = path;
  FileProblem ignored = FileProblem::kNone;
  // The save may have put a new inode under this name, so the file is opened again to record and
  // lock that one.
  const int fd = open_for_reading(path.c_str(), ignored);
  struct stat info{};
  if (fd >= 0 && ::fstat(fd, &info) == 0) {
    state.standing = standing_of(info, text);
    (void)state.lock.hold(fd);
  } else {
    if (fd >= 0) ::close(fd);
    // The data is already on the disk, so the save still reports success; the old standing and
    // lock are dropped because they describe the file before it.
    state.standing = FileStanding{};
    state.lock.release();
  }
  return FileProblem::kNone;
}

}  // namespace fiscora::store
