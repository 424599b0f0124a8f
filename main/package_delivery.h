// What the form package left in the working directory: the nine files it
// must deliver, and the last line it wrote to the start-up log (the reason
// a package gives when it delivers nothing, such as a wrong password or a
// full disk).
#pragma once

#include <string>

namespace fiscora::app {

// The first of the delivered files (settings.h, in their order) that is
// not a readable, non-empty regular file in `directory`; nullptr when all
// nine are there.
const char* first_missing_delivery(const std::string& directory);

// The last line of the file at `path` that holds more than blanks, at
// most `width` characters, with every byte that is not printable ASCII
// shown as '?' (the log is the package's output and may hold anything).
// "" when the file is missing or has no such line.
std::string last_log_line(const std::string& path, size_t width);

}  // namespace fiscora::app
