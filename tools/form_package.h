// Form package: a self-extracting archive program. The generator
// (form_package_generate.cpp) turns a list of data files into a C++ source
// holding the package contents (form_package_contents.h) as one byte array
// plus a main() that hands it to the extractor (form_package_extract.cpp).
#pragma once

#include <cstddef>

namespace fiscora::pak {

// One file to carry: its name and `size` bytes at `bytes`.
struct PackedFile {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};

inline constexpr int kMaxFiles = 256;
inline constexpr int kMaxNameLength = 100;

// Exit codes of the package program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileFailed = 1;  // a file could not be written, or the package is damaged
inline constexpr int kExitUsage = 2;
inline constexpr int kExitPassword = 3;    // password missing or wrong

// A carried file name is a plain name written into the current directory:
// letters, digits, '.', '_', '-' and '+' only, no "..", at most kMaxNameLength
// characters. Anything else could leave the directory or confuse a shell.
constexpr bool name_ok(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  int n = 0;
  for (const char* p = name; *p != '\0'; ++p, ++n) {
    if (n >= kMaxNameLength) return false;
    const char c = *p;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '+';
    if (!plain) return false;
    if (c == '.' && p[1] == '.') return false;
  }
  return !(name[0] == '.' && name[1] == '\0');
}

// SHA-256 of `len` bytes at `data`, as 64 lower-case hex digits plus NUL.
void sha256_hex(const unsigned char* data, std::size_t len, char out[65]);

// Runs the package program over its contents, the `size` bytes at
// `image`: parses argv, checks the password against the one the contents
// hold and writes the files into the current directory. Returns the process
// exit code.
int run(int argc, char** argv, const unsigned char* image, std::size_t size);

}  // namespace fiscora::pak
