// fiscora-forms: saved returns printed or checked without the screen.
#pragma once

#include <cstdio>
#include <string>

namespace fiscora::batch {

// The form package unpacked into a private temporary directory, removed
// again when this goes out of scope.
class UnpackedPackage {
 public:
  UnpackedPackage() = default;
  ~UnpackedPackage();
  UnpackedPackage(const UnpackedPackage&) = delete;
  UnpackedPackage& operator=(const UnpackedPackage&) = delete;

  // Runs `package` in a new directory of its own. False with `error` set
  // when the directory cannot be made or the package cannot be started.
  bool unpack(const std::string& package, std::string& error);
  const std::string& directory() const { return directory_; }

 private:
  std::string directory_;
};

// The whole program: arguments as main() gets them, output and error
// streams. Returns the exit status: 0, 1 when a file could not be done
// (the others still are), 2 for bad usage.
int run_forms_batch(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace fiscora::batch
