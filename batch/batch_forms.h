// fiscora-forms: saved returns printed or checked without the screen.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "tools/form_package_file.h"

namespace fiscora::batch {

// The form package, read as data.
using FormPackage = pak::FormPackage;

// The whole program: arguments as main() gets them, output and error
// streams. Returns the exit status: 0, 1 when a file could not be done
// (the others still are) or the output could not be written, 2 for bad
// usage, 128 + the signal for a stop asked for by a signal.
int run_forms_batch(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

// Closes `out` after a run that returned `status` and reports a failure
// that the run has not reported yet. Returns the exit status.
int close_output(std::FILE* out, std::FILE* err, int status);

}  // namespace fiscora::batch
