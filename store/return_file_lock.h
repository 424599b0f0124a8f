// The mark that a run has a return file open: a shared advisory lock on the
// file itself, held on an open file description for as long as the run
// keeps the file. The kernel drops it when the descriptor is closed or the
// process ends in any way, so a killed run never leaves it standing, and no
// file of its own is ever made. Runs that only look (the test for another
// holder) need no more than read access to the file.
#pragma once

namespace fiscora::store {

class ReturnFileLock {
 public:
  ReturnFileLock() = default;
  ~ReturnFileLock() { release(); }
  ReturnFileLock(const ReturnFileLock&) = delete;
  ReturnFileLock& operator=(const ReturnFileLock&) = delete;

  // True when some other open file description of any process holds a
  // lock on the file open on `fd`.
  static bool held_elsewhere(int fd);

  // Holds the lock on the file open on `fd`, which it keeps and closes at
  // release; the lock held before is let go. False when the lock cannot be
  // taken (the descriptor is kept all the same).
  bool hold(int fd);

  void release();
  bool holding() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace fiscora::store
