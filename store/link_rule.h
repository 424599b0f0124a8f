// When a symbolic link may be followed to the file it names. In a sticky
// directory that everyone may write (such as /tmp) anyone can plant a link
// there under a name another user will later open: such a link is followed
// only when it belongs to the user following it or to the directory's
// owner. Everywhere else a link is followed. This is the rule the kernel
// applies with protected_symlinks; the store applies it itself, because it
// resolves links on its own before it replaces a file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace fiscora::store {

inline bool link_may_be_followed(const struct stat& link, const struct stat& directory, uid_t follower) {
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  if (!shared) return true;
  return link.st_uid == follower || link.st_uid == directory.st_uid;
}

}  // namespace fiscora::store
