// Unpacking the form package: the nine files the program needs, written
// from the package read into memory into the run's private directory, with
// the start-up log there saying what was written.
#pragma once

#include <string>

#include "tools/form_package_file.h"

namespace fiscora::app {

// Writes the nine delivered files (settings.h) from `package`, read from
// `package_path`, into `directory`, which is the run's own, and into the
// start-up log there the package's path and a line for each file. They are scratch files, removed with the directory:
// nothing is flushed to the disk. "" when done; otherwise why not (the
// package lacks a file, or a file could not be written).
std::string deliver_package_files(const pak::FormPackage& package, const std::string& package_path,
                                  const std::string& directory);

}  // namespace fiscora::app
