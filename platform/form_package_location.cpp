/*
 * Works out which form package file the program uses. The inputs are gathered from the
 * environment, the executable's directory and the build settings, then turned into an ordered list
 * of candidates. The search checks these in turn and records each place it tried, which the error
 * text then lists.
 */
#include "platform/form_package_location.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/process.h"

#ifndef FISCORA_DATA_DIR_RELATIVE
#define FISCORA_DATA_DIR_RELATIVE "share/fiscora"
#endif
#ifndef FISCORA_DATA_DIR
#define FISCORA_DATA_DIR "/usr/local/share/fiscora"
#endif

namespace fiscora::platform {

namespace {
constexpr const char* kPackageName = "form.pak";

bool is_regular_file(const std::string& path) {
  // stat follows links, so a link to a regular file counts and a directory does not.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Paths are compared as text, so two spellings of the same place both stay in the list.
void add_once(std::vector<std::string>& list, std::string path) {
  if (path.empty() || std::find(list.begin(), list.end(), path) != list.end()) return;
  list.push_back(std::move(path));
}
}  // namespace

std::vector<std::string> form_package_candidates(const PackageLookup& lookup) {
  std::vector<std::string> places;
  // An override that is set but empty counts as unset, here and in find_form_package.
  if (lookup.override_path && *lookup.override_path) add_once(places, lookup.override_path);
  if (!lookup.executable_dir.empty()) {
    add_once(places, lookup.executable_dir + "/" + kPackageName);
    // With the default setting, /opt/bin gives /opt/bin/../share/fiscora/form.pak.
    add_once(places, lookup.executable_dir + "/../" FISCORA_DATA_DIR_RELATIVE "/" + kPackageName);
  }
  add_once(places, lookup.installed_path);
  return places;
}

PackageLookup running_program_lookup() {
  PackageLookup lookup;
  // This points into the environment and is no copy, so use the lookup before that variable
  // changes.
  lookup.override_path = std::getenv(kFormPackageVariable);
  lookup.executable_dir = executable_directory();
  lookup.installed_path = std::string(FISCORA_DATA_DIR) + "/" + kPackageName;
  return lookup;
}

PackageFound find_form_package(const PackageLookup& lookup) {
  PackageFound found;
  const bool overridden = lookup.override_path && *lookup.override_path;
  for (const std::string& place : form_package_candidates(lookup)) {
    found.looked_at.push_back(place);
    if (is_regular_file(place)) {
      found.path = place;
      return found;
    }
    if (overridden) return found;  // the named file is missing: say so, do not fall back
  }
  return found;
}

std::string describe_missing_package(const PackageFound& found) {
  std::string text = "form.pak was not found; looked at: ";
  for (size_t i = 0; i < found.looked_at.size(); ++i) {
    if (i) text += ", ";
    text += found.looked_at[i];
  }
  return text;
}

}  // namespace fiscora::platform
