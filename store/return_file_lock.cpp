#include "store/return_file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace fiscora::store {

namespace {

struct flock whole_file(short type) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however the file grows
  lock.l_pid = 0;  // open file description locks want 0 here
  return lock;
}

}  // namespace

bool ReturnFileLock::held_elsewhere(int fd) {
  // Any lock conflicts with a write lock, so asking for one shows every
  // holder, readers included; asking takes nothing.
  struct flock probe = whole_file(F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

bool ReturnFileLock::hold(int fd) {
  struct flock lock = whole_file(F_RDLCK);
  int result = -1;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  release();
  fd_ = fd;
  return result == 0;
}

void ReturnFileLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace fiscora::store
