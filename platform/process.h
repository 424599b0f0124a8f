// Starting a child program and waiting for it.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace fiscora::platform {

// Runs `program` (no search along PATH) with `args`, standard input from
// /dev/null, standard output and error appended to `output_path`, and waits.
ChildResult run_child_process(const std::string& program, const std::vector<std::string>& args,
                              const std::string& output_path);

}  // namespace fiscora::platform
