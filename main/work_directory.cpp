/*
 * Creates a uniquely named directory for one run and later deletes it. The returned path is the
 * only handle to it: the caller keeps the string and passes it to the removing function, which
 * empties it so that a second call does nothing.
 */
#include "main/work_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fiscora::app {

std::string make_work_directory(std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // The directory is removed when the program ends, wherever it then is.
  std::error_code ec;
  if (const std::filesystem::path whole = std::filesystem::absolute(root, ec); !ec) root = whole.string();
  const std::string pattern = root + "/fiscora-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    error = "cannot make a working directory in " + root + ": " + std::strerror(errno);
    return "";
  }
  return name.data();
}

void remove_work_directory(std::string& directory) {
  if (directory.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(directory, ec);
  directory.clear();
}

}  // namespace fiscora::app
