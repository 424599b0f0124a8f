// The contents of a form package: the carried files as one block of bytes,
// which is the whole package file, found and read in place. The programs
// read the file into memory and take the files from there.
//
// Layout (numbers little-endian):
//   header (104 bytes): the 8-byte mark, format version (4), file count (4),
//     body size (8), SHA-256 of the password as 64 lower-case hex digits
//     (all zero bytes for a package that opens for no password), and the
//     first 16 hex digits of the SHA-256 of the 88 bytes before them;
//   body: per file its name length (1), name, size (4) and bytes; then the
//     SHA-256 of the body before it (64 hex digits).
// Checksums are written as lower-case hex digits.
// Bytes around the block are passed over: the first header whose check
// matches is the block, and its body must then be whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/form_package.h"

namespace fiscora::pak {

inline constexpr std::size_t kHeaderBytes = 104;
inline constexpr std::uint32_t kFormatVersion = 1;

struct PackageEntry {
  std::string_view name;
  std::string_view bytes;
};

// The files of a package, pointing into the bytes it was read from.
struct PackageContents {
  std::array<char, 65> password_sha256{};  // "" for a package that opens for no password
  int count = 0;
  std::array<PackageEntry, kMaxFiles> files{};
};

enum class ReadOutcome {
  kOk,
  kNoPackage,  // no block in the bytes
  kDamaged,    // a block that is cut short, changed, or holds an unusable entry
};

// Finds and checks the block in `image`. With kOk, `contents` holds every
// file; otherwise it is left empty.
ReadOutcome read_package(std::string_view image, PackageContents& contents);

// The package's own words for an outcome other than kOk.
const char* describe(ReadOutcome outcome);

// Whether `password` opens the package: its SHA-256 is the one the package
// holds.
bool password_opens(const PackageContents& contents, std::string_view password);

// The file named `name` (exact case), or nullptr.
const PackageEntry* find_entry(const PackageContents& contents, std::string_view name);

// The block for `files`, `count` of them, opened by the password whose
// SHA-256 is `password_sha256` (64 hex digits; empty or anything else: no
// password opens it). False when a name is unusable or given twice, there
// are more than kMaxFiles, or a file is too large.
bool build_package(const PackedFile* files, int count, std::string_view password_sha256, std::string& out);

}  // namespace fiscora::pak
