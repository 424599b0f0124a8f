// The file a name typed at the name prompt stands for: a name that begins
// with "~/" is in the home directory ($HOME), as in a shell. Nothing else
// is expanded, and without a home directory the name is taken as typed.
#pragma once

#include <string>
#include <string_view>

namespace fiscora::app {

std::string path_of_entered_name(std::string_view name, const char* home);

// A path said more shortly where it can be, for a name that must fit the
// file name buffer: relative to the working directory `cwd` or as "~/..."
// under `home`, whichever is shortest; the path itself when neither is
// shorter (either may be null).
std::string shorter_name_of(const std::string& path, const char* home, const char* cwd);

// Whether the file's own name (after the last slash) has an extension: a
// dot after its first character.
bool has_extension(std::string_view path);

// The same name with its extension made ".bak" (".bak" added when it has
// none); empty when that is the name itself, so a file named NAME.bak gets
// no backup over itself.
std::string backup_path_of(const std::string& path);

}  // namespace fiscora::app
