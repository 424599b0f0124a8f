#include "main/entered_name.h"

namespace fiscora::app {

std::string path_of_entered_name(std::string_view name, const char* home) {
  if (name.substr(0, 2) != "~/" || home == nullptr || home[0] == '\0') return std::string(name);
  std::string path(home);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path == "/") path.clear();
  path.append(name.substr(1));
  return path;
}

std::string backup_path_of(const std::string& path) {
  if (path.size() < 4) return path + ".bak";
  return path.substr(0, path.size() - 4) + ".bak";
}

}  // namespace fiscora::app
