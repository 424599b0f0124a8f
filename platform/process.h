// Starting a child program and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace fiscora::platform {

// Starts `args[0]` (a path; no search along PATH) with `args`, its standard
// input, output and error on the given descriptors, default signal
// handling and nothing blocked. The child's id, or -1 with `error` set.
int spawn_child(const std::vector<std::string>& args, int in_fd, int out_fd, int err_fd, std::string& error);
// Waits for a child started by spawn_child: its exit status, or 128 plus
// the signal that ended it.
int wait_child(int pid);

// The directory that holds the running program's executable, or "" when
// the system does not tell.
std::string executable_directory();

}  // namespace fiscora::platform
