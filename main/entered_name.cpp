/*
 * Converts between names as typed and paths, and derives backup names, by working on the text
 * alone without asking the file system. path_of_entered_name expands a leading "~/" and
 * shorter_name_of can put it back; after_directory and extension_at do the cutting for the public
 * functions.
 */
#include "main/entered_name.h"

namespace fiscora::app {

std::string path_of_entered_name(std::string_view name, const char* home) {
  if (name.substr(0, 2) != "~/" || home == nullptr || home[0] == '\0') return std::string(name);
  std::string path(home);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // A home of "/" must become empty, because the slash kept from the name follows: "~/a" gives
  // "/a", not "//a".
  if (path == "/") path.clear();
  path.append(name.substr(1));
  return path;
}

namespace {

// What follows "`directory`/" at the start of `path`, or npos.
size_t after_directory(std::string_view path, const char* directory) {
  if (directory == nullptr || directory[0] == '\0') return std::string_view::npos;
  std::string_view dir(directory);
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  if (dir == "/") return std::string_view::npos;
  // The slash test keeps "/home/ann" from matching "/home/anna/x". The size test comes first, so
  // the index stays in range and something is left after the slash.
  if (path.size() <= dir.size() + 1 || path.substr(0, dir.size()) != dir || path[dir.size()] != '/')
    return std::string_view::npos;
  return dir.size() + 1;
}

}  // namespace

std::string shorter_name_of(const std::string& path, const char* home, const char* cwd) {
  std::string shortest = path;
  if (const size_t rest = after_directory(path, cwd); rest != std::string_view::npos)
    shortest = path.substr(rest);
  if (const size_t rest = after_directory(path, home); rest != std::string_view::npos) {
    std::string under_home = "~/" + path.substr(rest);
    // On a tie the earlier candidate stays, so a name relative to the working directory wins over
    // an equally long "~/" one.
    if (under_home.size() < shortest.size()) shortest = std::move(under_home);
  }
  return shortest;
}

namespace {

// The position of the extension's dot, or npos.
size_t extension_at(std::string_view path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  // A dot in a directory name ("a.b/c") or at the start of the file's own name (".profile") is no
  // extension.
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
