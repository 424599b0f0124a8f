// Starting a child program and waiting for it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fiscora::platform {

// Starts `args[0]` (a path; no search along PATH) with `args`, its standard
// input, output and error on the given descriptors, default signal
// handling and nothing blocked. With `own_group` the child leads a process
// group of its own (its id is the group's), so that it and whatever it
// starts can be stopped together. The child's id, or -1 with `error` set.
int spawn_child(const std::vector<std::string>& args, int in_fd, int out_fd, int err_fd, std::string& error,
                bool own_group = false);
// Waits for a child started by spawn_child: its exit status, or 128 plus
// the signal that ended it.
int wait_child(int pid);
// The same without waiting: -1 while the child still runs.
int poll_child(int pid);
// Ends a child started with its own group, and the group with it: SIGTERM
// to the group, and SIGKILL to what is left of it once `grace_ms` passed
// or `keep_waiting` (called between looks, with the milliseconds it may
// take) returned false. Reaps the child; its status as wait_child gives it.
int stop_child_group(int pid, int grace_ms, const std::function<bool(int)>& keep_waiting);

// The directory that holds the running program's executable, or "" when
// the system does not tell.
std::string executable_directory();

}  // namespace fiscora::platform
