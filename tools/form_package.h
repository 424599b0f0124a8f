// Form package: a data file that carries the section definition files and
// the return form templates. The generator (form_package_generate.cpp)
// writes it from a list of data files in the layout of
// form_package_contents.h; the programs read it (form_package_file.h).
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

// A carried file name is a plain name, fit to be written into a directory:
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

}  // namespace fiscora::pak
