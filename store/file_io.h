// File access of the store: reading a whole text file, replacing a file
// safely and creating a file that must not exist yet. Bytes are read and
// written unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fiscora::store {

// Reads at most `max_bytes` of the regular file `path` into `out`.
// 0 done, -1 when it cannot be opened or read (a directory, a device or a
// pipe counts as unreadable).
int read_file_text(const char* path, std::string& out, size_t max_bytes);

// False for names no file of ours may get: the empty name and names with a
// control character (such as the Escape of a cancelled name prompt).
bool openable_name(const char* name);

// Replaces `path` with `data`: writes a new file beside it, flushes it to
// the disk, closes it and only then renames it over the old one. Any failure
// (no such directory, no room, a file size limit, an I/O error) removes the
// new file, leaves the old one byte for byte as it was and returns -1;
// 0 when done. An existing file that the user may not write, and a name
// that stands for something other than a regular file, are refused (-1)
// before anything is written. When `path` is a symbolic link the file it
// leads to is replaced, in that file's directory, and the link stays. A
// replaced file keeps its permission bits, and its owner and group as far
// as the user may give them.
int save_file_safely(const char* path, std::string_view data);

// Creates `path`, which must not exist, with `data` (flushed to the disk),
// with exactly the permission bits `mode`, whatever the umask. 0 done, 1
// when the name exists already, -1 on any other failure (the partly written
// file is removed again).
int create_new_file(const char* path, std::string_view data, unsigned mode);

}  // namespace fiscora::store
