/*
 * Checks where the form package is searched for, first as a plain list of candidate paths, then
 * against real files in a scratch directory. The list depends only on the lookup's fields, while
 * the search also needs a candidate to be a regular file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/form_package_location.h"

namespace fiscora::platform {
namespace {

namespace fs = std::filesystem;

TEST(FormPackageLocation, CandidatesInOrderWithoutRepeatsAndNeverTheCurrentDirectory) {
  PackageLookup lookup;
  lookup.override_path = "/opt/x/form.pak";
  lookup.executable_dir = "/usr/bin";
  lookup.installed_path = "/usr/share/fiscora/form.pak";
  EXPECT_EQ(form_package_candidates(lookup),
            (std::vector<std::string>{"/opt/x/form.pak", "/usr/bin/form.pak",
                                      "/usr/bin/../share/fiscora/form.pak", "/usr/share/fiscora/form.pak"}));

  lookup.override_path = "";  // an empty variable counts as unset
  // The installed path now equals the one beside the executable, so it is listed once, at its
  // earlier place.
  lookup.installed_path = "/usr/bin/form.pak";
  EXPECT_EQ(form_package_candidates(lookup),
            (std::vector<std::string>{"/usr/bin/form.pak", "/usr/bin/../share/fiscora/form.pak"}));
}

TEST(FormPackageLocation, FirstRegularFileWinsAndAMissingOverrideIsReported) {
  const fs::path dir = fs::temp_directory_path() / ("pak-location-" + std::to_string(::getpid()));
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "share/fiscora");
  std::ofstream(dir / "share/fiscora/form.pak") << "x";
  fs::create_directories(dir / "bin/form.pak");  // a directory is not a package

  PackageLookup lookup;
  lookup.executable_dir = (dir / "bin").string();
  PackageFound found = find_form_package(lookup);
  EXPECT_EQ(found.path, (dir / "bin/../share/fiscora/form.pak").string());
  // With neither override nor installed path set, the executable's directory alone yields two
  // candidates; the first is the directory made above and is passed over.
  EXPECT_EQ(found.looked_at.size(), 2u);

  const std::string missing = (dir / "nowhere.pak").string();
  lookup.override_path = missing.c_str();
  found = find_form_package(lookup);
  // The package under share still exists, but a set override is the only place looked at, so a
  // wrong one is reported and not silently replaced.
  EXPECT_EQ(found.path, "");
  EXPECT_EQ(describe_missing_package(found), "form.pak was not found; looked at: " + missing);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fiscora::platform
