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

namespace {

// The position of the extension's dot, or npos.
size_t extension_at(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  if (dot == std::string_view::npos || dot <= start) return std::string_view::npos;
  return dot;
}

}  // namespace

bool has_extension(std::string_view path) { return extension_at(path) != std::string_view::npos; }

std::string backup_path_of(const std::string& path) {
  const size_t dot = extension_at(path);
  std::string backup = (dot == std::string::npos ? path : path.substr(0, dot)) + ".bak";
  return backup == path ? std::string() : backup;
}

}  // namespace fiscora::app
