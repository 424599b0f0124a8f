// The run's private working directory: the form package is unpacked there
// and the start-up log is written there, so that nothing but the user's
// saved returns lands in the directory the program was started from, and
// two runs in one directory never touch each other's files.
#pragma once

#include <string>

namespace fiscora::app {

// Makes a new directory "fiscora-XXXXXX" (mode 0700) under TMPDIR, or /tmp
// when TMPDIR is unset or empty. Returns its path; "" with `error` set
// (the directory tried and the system's reason) when it cannot be made.
std::string make_work_directory(std::string& error);

// Removes `directory` with everything in it (links are removed, never
// followed) and empties the string. Nothing happens for "".
void remove_work_directory(std::string& directory);

}  // namespace fiscora::app
