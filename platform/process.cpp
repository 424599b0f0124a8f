#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace fiscora::platform {

namespace {

// Starts `program` with `args` (args[0] its own name), the three standard
// descriptors on the given ones. The child starts with default signal
// dispositions and nothing blocked, whatever the program's own handlers are.
int spawn(const std::string& program, const std::vector<std::string>& args, int in_fd, int out_fd, int err_fd,
          std::string& error, bool own_group = false) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (own_group) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    error = std::strerror(rc);
    return -1;
  }
  return pid;
}

}  // namespace

int spawn_child(const std::vector<std::string>& args, int in_fd, int out_fd, int err_fd, std::string& error,
                bool own_group) {
  if (args.empty()) {
    error = std::strerror(EINVAL);
    return -1;
  }
  return spawn(args[0], args, in_fd, out_fd, err_fd, error, own_group);
}

int wait_child(int pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 128;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int poll_child(int pid) {
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0) return -1;
    if (r == pid) break;
    if (errno != EINTR) return 128;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {
uint64_t monotonic_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}
// How long one look at a stopping group waits.
constexpr int kStopStepMs = 10;

// True while a process of group `pgid` runs. Members that died but are not
// reaped yet (orphans wait for whoever adopted them) do not count.
bool group_runs(int pgid) {
  if (::kill(-pgid, 0) != 0) return false;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return true;
  bool runs = false;
  while (const dirent* entry = ::readdir(proc)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    const std::string path = std::string("/proc/") + entry->d_name + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char stat[512];
    const ssize_t n = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (n <= 0) continue;
    stat[n] = '\0';
    // "pid (name) state ppid pgrp ...": the fields after the name's ")".
    const char* after = std::strrchr(stat, ')');
    char state = 0;
    int ppid = 0;
    int pgrp = 0;
    if (after != nullptr && std::sscanf(after + 1, " %c %d %d", &state, &ppid, &pgrp) == 3 && pgrp == pgid &&
        state != 'Z' && state != 'X') {
      runs = true;
      break;
    }
  }
  ::closedir(proc);
  return runs;
}
}  // namespace

int stop_child_group(int pid, int grace_ms, const std::function<bool(int)>& keep_waiting) {
  ::kill(-pid, SIGTERM);
  const uint64_t deadline = monotonic_ms() + static_cast<uint64_t>(std::max(grace_ms, 0));
  int status = -1;
  for (;;) {
    if (status < 0) status = poll_child(pid);
    // The child is reaped; the group is gone when nothing of it runs any
    // more (its id cannot be taken by another group while members remain).
    if (status >= 0 && !group_runs(pid)) return status;
    if (monotonic_ms() >= deadline) break;
    if (!keep_waiting(kStopStepMs)) break;
  }
  ::kill(-pid, SIGKILL);
  return status >= 0 ? status : wait_child(pid);
}

std::string executable_directory() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  path[length] = '\0';
  std::string directory(path, static_cast<size_t>(length));
  const size_t slash = directory.rfind('/');
  return slash == std::string::npos ? "" : directory.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace fiscora::platform
