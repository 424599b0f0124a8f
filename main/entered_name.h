// The file a name typed at the name prompt stands for: a name that begins
// with "~/" is in the home directory ($HOME), as in a shell. Nothing else
// is expanded, and without a home directory the name is taken as typed.
#pragma once

#include <string>
#include <string_view>

namespace fiscora::app {

std::string path_of_entered_name(std::string_view name, const char* home);

// The same name with its last four characters (".dat") made ".bak".
std::string backup_path_of(const std::string& path);

}  // namespace fiscora::app
