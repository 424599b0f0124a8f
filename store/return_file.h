// The return data file of a run, without screen: which file the run read or
// last saved and how it stood then (the change check), the lock that tells
// other runs it is open, reading a file whole with its backup, and saving.
// The questions and dialogs around them belong to the caller.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "store/field_store.h"
#include "store/file_problem.h"
#include "store/return_file_lock.h"

namespace fiscora::store {

inline constexpr int kFileNameBytes = 36;  // at most 35 characters with ".dat"
// More than 2000 line pieces of 79 characters and a CR LF can hold.
inline constexpr size_t kMaxReturnFileBytes = 1 << 20;

// How a file stood when this run read or last saved it.
struct FileStanding {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  uint64_t digest = 0;  // of the bytes
  mode_t mode = 0600;   // its permission bits, which no copy of it may exceed
};

// One per run. `file_name` holds the name as typed (".dat" included);
// reading and saving with a new name fill it; saving without asking uses
// it. A name that does not fit, an empty name and a name with a control
// character (Escape in the prompt) leave it empty, and an empty name never
// opens a file. `path` is the file that name led to when it was read or
// last saved, with `standing`; empty before.
struct ReturnFileState {
  std::array<char, kFileNameBytes> file_name{};
  std::string path;
  FileStanding standing;
  ReturnFileLock lock;
};

// A file read whole and found to be a return data file, not yet taken into
// the store.
struct OpenedReturnFile {
  OpenedReturnFile() = default;
  ~OpenedReturnFile();
  OpenedReturnFile(const OpenedReturnFile&) = delete;
  OpenedReturnFile& operator=(const OpenedReturnFile&) = delete;

  int fd = -1;
  std::string path;
  std::string text;
  FileStanding standing;
  bool open_elsewhere = false;  // another run holds it open
};

// Opens and reads `path`. kNone when it is a return data file that can be
// read whole; otherwise why not: kNotFound, kPermission, kIsDirectory,
// kNotRegular, kTooLarge (over 1 MiB), kTooManyLines (over 2000 lines),
// kNotOurs (no signature) and the like. Nothing is changed anywhere.
FileProblem open_return_file(const std::string& path, OpenedReturnFile& opened);

// Takes an opened file into the store (not cleared first), writes the
// backup `backup_path` with the lines as read (private to the user and
// never open to more than the return file is; a backup that cannot be
// written is left out without a word), and makes it the run's file: its
// standing is kept and it is held open under the lock.
void take_return_file(FieldStore& store, ReturnFileState& state, OpenedReturnFile& opened,
                      const std::string& backup_path);

enum class SaveTarget {
  kNew,        // no regular file of that name (the save refuses what is not one)
  kSame,       // the run's file, as it stood when read or last saved
  kChanged,    // the run's file, changed by someone else since
  kOtherFile,  // an existing file that is not the run's
};

// What saving to `path` would replace. The run's file is the one of the
// same path or of the same device and inode; it counts as changed when its
// device, inode, size, modification time or bytes differ from its standing.
SaveTarget save_target(const ReturnFileState& state, const std::string& path);

// Saves the store to `path` (safely: see save_file_safely) and makes it the
// run's file. A file with several names is written in place once its old
// contents are in `backup_path`. kNone when saved.
FileProblem save_return_file(const FieldStore& store, ReturnFileState& state, const std::string& path,
                             const std::string& backup_path);

}  // namespace fiscora::store
