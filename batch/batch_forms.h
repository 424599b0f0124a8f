// fiscora-forms: saved returns printed or checked without the screen.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "tools/form_package_contents.h"

namespace fiscora::batch {

// The form package read into memory: the files it carries, taken from
// the package program's contents without running it.
class FormPackage {
 public:
  // Reads the package at `path`. False with `error` set when it cannot be
  // read, is no form package or is damaged, or the program's password does
  // not open it.
  bool open(const std::string& path, std::string& error);
  // The text of the carried file `name`; false when it carries none.
  bool file(std::string_view name, std::string_view& text) const;

 private:
  std::string image_;
  std::unique_ptr<pak::PackageContents> contents_ = std::make_unique<pak::PackageContents>();
};

// The whole program: arguments as main() gets them, output and error
// streams. Returns the exit status: 0, 1 when a file could not be done
// (the others still are) or the output could not be written, 2 for bad
// usage, 128 + the signal for a stop asked for by a signal.
int run_forms_batch(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

// Closes `out` after a run that returned `status` and reports a failure
// that the run has not reported yet. Returns the exit status.
int close_output(std::FILE* out, std::FILE* err, int status);

}  // namespace fiscora::batch
