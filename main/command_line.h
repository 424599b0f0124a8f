// The screen program's command line: --help and --version answer without
// touching the terminal; one file name names the return to read at the
// first choice; anything else is a usage error.
#pragma once

#include <cstdio>
#include <string>

namespace fiscora::app {

// Reads the arguments as main() gets them. Returns -1 when the program is
// to start, with `file` the return named on the command line (empty when
// none; a name that begins with '-' follows "--"), otherwise the exit
// status after the answer was written: 0 for --help (usage on `out`) and
// --version (-V), 2 for anything else (usage on `err`).
int answer_command_line(int argc, const char* const* argv, std::FILE* out, std::FILE* err, std::string& file);

}  // namespace fiscora::app
