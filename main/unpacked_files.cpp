/*
 * Scans one directory, without entering subdirectories, and removes the entries that pass a name
 * test and then a type test. An entry that cannot be removed is only left out of the count.
 */
#include "main/unpacked_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "main/settings.h"

namespace fiscora::app {

namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool is_unpacked_name(std::string_view name) {
  return std::any_of(std::begin(kUnpackedFiles), std::end(kUnpackedFiles),
                     [&](const char* known) { return same_name_ignoring_case(name, known); });
}

}  // namespace

int delete_unpacked_files(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int deleted = 0;
  fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), ec);
  if (ec) return 0;
  for (const fs::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!is_unpacked_name(name)) continue;
    std::error_code type_ec;
    // A link is accepted whatever it points to, since fs::remove takes away the link and not its
    // target.
    if (!entry.is_regular_file(type_ec) && !entry.is_symlink(type_ec)) continue;
    std::error_code remove_ec;
    if (fs::remove(entry.path(), remove_ec)) ++deleted;
  }
  return deleted;
}

}  // namespace fiscora::app
