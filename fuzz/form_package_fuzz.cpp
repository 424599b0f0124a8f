// Fuzz target: any bytes as a form package file, read by the package
// contents reader. Whatever the bytes, the reader must stay within them;
// what it takes for a package must be plain, distinct file names and file
// bytes inside the input, and building a package of those files again must
// read back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/form_package.h"
#include "tools/form_package_contents.h"

using namespace fiscora::pak;

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

bool inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.size() <= whole.size() &&
         static_cast<size_t>(part.data() - whole.data()) <= whole.size() - part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PackageContents contents;
  static PackageContents again;
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  const ReadOutcome outcome = read_package(image, contents);
  if (outcome != ReadOutcome::kOk) {
    check(contents.count == 0);
    return 0;
  }
  check(contents.count >= 0 && contents.count <= kMaxFiles);
  static PackedFile files[kMaxFiles];
  static char names[kMaxFiles][kMaxNameLength + 1];
  for (int i = 0; i < contents.count; ++i) {
    const PackageEntry& entry = contents.files[static_cast<size_t>(i)];
    check(inside(entry.name, image) && (entry.bytes.empty() || inside(entry.bytes, image)));
    check(entry.name.size() <= static_cast<size_t>(kMaxNameLength));
    std::memcpy(names[i], entry.name.data(), entry.name.size());
    names[i][entry.name.size()] = '\0';
    check(name_ok(names[i]));
    check(find_entry(contents, entry.name) == &entry);  // no name twice
    files[i] = {names[i], reinterpret_cast<const unsigned char*>(entry.bytes.data()), entry.bytes.size()};
  }
  (void)password_opens(contents, image.substr(0, 8));
  const std::string digest(contents.password_sha256.data(), contents.password_sha256[0] == '\0' ? 0 : 64);
  std::string rebuilt;
  check(build_package(files, contents.count, digest, rebuilt));
  check(read_package(rebuilt, again) == ReadOutcome::kOk);
  check(again.count == contents.count && again.password_sha256 == contents.password_sha256);
  for (int i = 0; i < contents.count; ++i) {
    check(again.files[static_cast<size_t>(i)].name == contents.files[static_cast<size_t>(i)].name);
    check(again.files[static_cast<size_t>(i)].bytes == contents.files[static_cast<size_t>(i)].bytes);
  }
  return 0;
}
