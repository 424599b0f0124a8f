// File access of the store: reading a whole text file, replacing a file
// safely and creating a file that must not exist yet. Bytes are read and
// written unchanged.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "store/file_problem.h"

namespace fiscora::store {

// Reads at most `max_bytes` of the regular file `path` into `out`.
// 0 done, -1 when it cannot be opened or read (a directory, a device or a
// pipe counts as unreadable).
int read_file_text(const char* path, std::string& out, size_t max_bytes);

// Opens `path` for reading; a device or a pipe does not block the open.
// The descriptor, or -1 with `problem` set.
int open_for_reading(const char* path, FileProblem& problem);

// Reads the whole regular file open on `fd` into `out`, and its status into
// `info`. kTooLarge, with `out` empty, when it holds more than `max_bytes`;
// kNotRegular or kIsDirectory for what is no plain file.
FileProblem read_whole_file(int fd, std::string& out, size_t max_bytes, struct stat& info);

// False for names no file of ours may get: the empty name and names with a
// control character (such as the Escape of a cancelled name prompt).
bool openable_name(const char* name);

struct SaveOptions {
  // When not -1, the file gets exactly these permission bits, also when it
  // replaces one (a backup copy). Otherwise a replaced file keeps its own
  // bits, owner and group (as far as the user may give them), and a new
  // file is private to the user (0600), whatever the umask.
  int exact_mode = -1;
  // For a file with several hard links: where a copy of its old contents is
  // put, complete and flushed, before the file is written in place so that
  // every name sees the new text. Without it such a file is replaced like
  // any other and its other names keep the old text.
  const char* copy_before_in_place = nullptr;
};

// Replaces `path` with `data`: writes a new file beside it, flushes it to
// the disk, closes it and only then renames it over the old one, and
// flushes the directory. Any failure (no such directory, no room, a file
// size limit, an I/O error, the directory that cannot be flushed) removes
// the new file, leaves the old one byte for byte as it was and returns why.
// An existing file that the user may not write, and a name that stands for
// something other than a regular file, are refused before anything is
// written. When `path` is a symbolic link the file it leads to is replaced,
// in that file's directory, and the link stays; a link in a sticky
// directory that everyone may write is followed only when it is the user's
// or the directory owner's (kUnsafeLink otherwise). kNone when done.
FileProblem save_file_safely(const char* path, std::string_view data, const SaveOptions& options = {});

// Creates `path`, which must not exist, with `data` (flushed to the disk),
// with exactly the permission bits `mode`, whatever the umask. 0 done, 1
// when the name exists already, -1 on any other failure (the partly written
// file is removed again).
int create_new_file(const char* path, std::string_view data, unsigned mode);

}  // namespace fiscora::store
