// Where the form package is looked for, and the first place that has it.
#pragma once

#include <string>
#include <vector>

namespace fiscora::platform {

inline constexpr const char* kFormPackageVariable = "FISCORA_FORM_PACKAGE";

// The current directory is never looked in: a form.pak there may be
// anybody's.
struct PackageLookup {
  const char* override_path = nullptr;  // the value of FISCORA_FORM_PACKAGE
  std::string executable_dir;           // the running program's directory
  std::string installed_path;           // share/fiscora/form.pak of the install
};

// The places in the order they are tried: the override, form.pak beside
// the executable, the installed data directory relative to the executable
// (bin/../share/fiscora), and the one the program was built for. Places
// already listed are not repeated.
std::vector<std::string> form_package_candidates(const PackageLookup& lookup);

// The lookup of the running program: FISCORA_FORM_PACKAGE, its executable's
// directory and the installed data directory it was built with.
PackageLookup running_program_lookup();

struct PackageFound {
  std::string path;                     // "" when none of the places has one
  std::vector<std::string> looked_at;   // every place tried, in order
};

// The first candidate that is a regular file. An override that names no
// file is not passed over: it is reported as not found (the user asked for
// that file).
PackageFound find_form_package(const PackageLookup& lookup);

// "form.pak was not found; looked at: A, B, C" for a message.
std::string describe_missing_package(const PackageFound& found);

}  // namespace fiscora::platform
