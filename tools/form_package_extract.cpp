// Extractor of the form package: checks the password, then writes every
// carried file into the current directory. Each file is written to a
// temporary name in the same directory and moved into place, so a reader
// never sees half a file and an interrupted run leaves the old file alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/form_package.h"
#include "tools/form_package_contents.h"

namespace fiscora::pak {
namespace {

const char* program_name(int argc, char** argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0') return "form.pak";
  const char* slash = std::strrchr(argv[0], '/');
  return slash != nullptr && slash[1] != '\0' ? slash + 1 : argv[0];
}

void usage(const char* prog) {
  std::fprintf(stderr, "usage: %s -sPASSWORD [-o]\n", prog);
  std::fprintf(stderr, "  -sPASSWORD  package password\n");
  std::fprintf(stderr, "  -o          replace existing files\n");
}

bool write_all(int fd, const unsigned char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

enum class Placed { kOk, kExists, kFailed };

// Moves the finished temporary file to `name`. Without `overwrite` a hard
// link is used, which fails rather than replace a file that appeared in the
// meantime; where links are not supported, an existence check stands in.
Placed place(const char* tmp, const char* name, bool overwrite) {
  if (!overwrite) {
    if (::link(tmp, name) == 0) {
      ::unlink(tmp);
      return Placed::kOk;
    }
    if (errno == EEXIST) return Placed::kExists;
    struct stat st;
    if (::lstat(name, &st) == 0 || errno != ENOENT) return Placed::kExists;
  }
  return ::rename(tmp, name) == 0 ? Placed::kOk : Placed::kFailed;
}

// Writes one file; returns true when it is in place. Reports on stderr.
bool extract_one(const char* prog, const PackageEntry& entry, bool overwrite, mode_t mode) {
  // Entry names are plain names (the reader checks them) of at most
  // kMaxNameLength characters.
  char name[kMaxNameLength + 1] = {};
  std::memcpy(name, entry.name.data(), entry.name.size());
  const struct {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
  } file{name, reinterpret_cast<const unsigned char*>(entry.bytes.data()), entry.bytes.size()};
  if (!overwrite) {
    struct stat st;
    if (::lstat(file.name, &st) == 0) {
      std::fprintf(stderr, "%s: %s exists, not replaced (use -o)\n", prog, file.name);
      return false;
    }
  }
  char tmp[kMaxNameLength + 16];
  std::snprintf(tmp, sizeof tmp, ".%s.XXXXXX", file.name);
  const int fd = ::mkstemp(tmp);
  if (fd < 0) {
    std::fprintf(stderr, "%s: cannot create %s: %s\n", prog, file.name, std::strerror(errno));
    return false;
  }
  bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, file.bytes, file.size) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp);
    std::fprintf(stderr, "%s: cannot write %s: %s\n", prog, file.name, std::strerror(err));
    return false;
  }
  const Placed placed = place(tmp, file.name, overwrite);
  if (placed != Placed::kOk) {
    err = errno;
    ::unlink(tmp);
    if (placed == Placed::kExists) {
      std::fprintf(stderr, "%s: %s exists, not replaced (use -o)\n", prog, file.name);
    } else {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", prog, file.name, std::strerror(err));
    }
    return false;
  }
  return true;
}

}  // namespace

int run(int argc, char** argv, const unsigned char* image, std::size_t size) {
  const char* prog = program_name(argc, argv);
  const char* password = nullptr;
  bool overwrite = false;
  for (int i = 1; i < argc && argv != nullptr; ++i) {
    const char* arg = argv[i];
    if (arg == nullptr) break;
    if (arg[0] == '-' && arg[1] == 's') {
      if (password != nullptr) {
        std::fprintf(stderr, "%s: password given twice\n", prog);
        usage(prog);
        return kExitUsage;
      }
      password = arg + 2;
    } else if (std::strcmp(arg, "-o") == 0) {
      overwrite = true;
    } else {
      std::fprintf(stderr, "%s: unknown argument: %s\n", prog, arg);
      usage(prog);
      return kExitUsage;
    }
  }
  if (password == nullptr) {
    std::fprintf(stderr, "%s: password required (-sPASSWORD)\n", prog);
    return kExitPassword;
  }
  static PackageContents contents;
  const ReadOutcome outcome =
      read_package(std::string_view(reinterpret_cast<const char*>(image), image != nullptr ? size : 0), contents);
  if (outcome != ReadOutcome::kOk) {
    std::fprintf(stderr, "%s: %s\n", prog, describe(outcome));
    return kExitFileFailed;
  }
  if (!password_opens(contents, password)) {
    std::fprintf(stderr, "%s: wrong password\n", prog);
    return kExitPassword;
  }

  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = static_cast<mode_t>(0666) & ~mask;

  int result = kExitOk;
  for (int i = 0; i < contents.count; ++i) {
    const PackageEntry& entry = contents.files[static_cast<std::size_t>(i)];
    if (!extract_one(prog, entry, overwrite, mode)) {
      result = kExitFileFailed;
      continue;
    }
    std::printf("extracting: %.*s\n", static_cast<int>(entry.name.size()), entry.name.data());
    std::fflush(stdout);
  }
  return result;
}

}  // namespace fiscora::pak
