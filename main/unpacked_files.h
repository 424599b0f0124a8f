// Removing what a run unpacked into the current directory.
#pragma once

#include <string>

namespace fiscora::app {

// Deletes, in `directory`, exactly the start-up log and the files the form
// package delivers, whatever the case of their names; nothing else.
// Returns the number of files deleted.
int delete_unpacked_files(const std::string& directory);

}  // namespace fiscora::app
