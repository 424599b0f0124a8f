// Build tool: writes a form package file.
//
//   form_package_generate [--password-sha256=HEX] OUTPUT [FILE...]
//
// Every FILE is carried under its base name, byte for byte, in the package
// contents (form_package_contents.h), opened by the password whose SHA-256
// is HEX (without it, by no password). The package is plain data, the same
// on every machine. It is written to OUTPUT.part and renamed, so a failed
// run leaves no half-written package behind.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/form_package.h"
#include "tools/form_package_contents.h"

namespace {

using fiscora::pak::kMaxFiles;
using fiscora::pak::name_ok;

const char* base_name(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

bool read_whole(const char* path, std::string& out) {
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) out.append(chunk, n);
  const bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

int generate(const char* output, std::string_view password_sha256, int count, char** paths) {
  if (count > kMaxFiles) {
    std::fprintf(stderr, "form_package_generate: more than %d files\n", kMaxFiles);
    return 1;
  }
  std::vector<std::string> bytes(static_cast<size_t>(count));
  std::vector<fiscora::pak::PackedFile> files;
  for (int i = 0; i < count; ++i) {
    const char* name = base_name(paths[i]);
    if (!name_ok(name)) {
      std::fprintf(stderr, "form_package_generate: unusable file name: %s\n", paths[i]);
      return 1;
    }
    for (const auto& file : files) {
      if (std::strcmp(name, file.name) == 0) {
        std::fprintf(stderr, "form_package_generate: file name given twice: %s\n", name);
        return 1;
      }
    }
    std::string& data = bytes[static_cast<size_t>(i)];
    if (!read_whole(paths[i], data)) {
      std::fprintf(stderr, "form_package_generate: cannot read %s\n", paths[i]);
      return 1;
    }
    files.push_back({name, reinterpret_cast<const unsigned char*>(data.data()), data.size()});
  }
  std::string contents;
  if (!fiscora::pak::build_package(files.data(), count, password_sha256, contents)) {
    std::fprintf(stderr, "form_package_generate: the files do not make a package\n");
    return 1;
  }

  char part[4096];
  if (std::snprintf(part, sizeof part, "%s.part", output) >= static_cast<int>(sizeof part)) {
    std::fprintf(stderr, "form_package_generate: output path too long\n");
    return 1;
  }
  std::FILE* out = std::fopen(part, "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "form_package_generate: cannot create %s\n", part);
    return 1;
  }
  std::fwrite(contents.data(), 1, contents.size(), out);
  const bool written = std::ferror(out) == 0;
  if (std::fclose(out) != 0 || !written || std::rename(part, output) != 0) {
    std::fprintf(stderr, "form_package_generate: cannot write %s\n", output);
    std::remove(part);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kPasswordOption = "--password-sha256=";
  std::string_view password_sha256;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]).substr(0, kPasswordOption.size()) == kPasswordOption) {
    password_sha256 = std::string_view(argv[1]).substr(kPasswordOption.size());
    first = 2;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: form_package_generate [--password-sha256=HEX] OUTPUT [FILE...]\n");
    return 2;
  }
  return generate(argv[first], password_sha256, argc - first - 1, argv + first + 1);
}
