// The screen program's command line: --help and --version answer without
// touching the terminal; anything else is a usage error.
#pragma once

#include <cstdio>

namespace fiscora::app {

// Reads the arguments as main() gets them. Returns -1 when the program is
// to start (no arguments), otherwise the exit status after the answer was
// written: 0 for --help (usage on `out`) and --version, 2 for anything
// else (usage on `err`).
int answer_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace fiscora::app
