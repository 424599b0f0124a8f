#include "tools/form_package_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fiscora::pak {

namespace {

// A form package is some hundred kilobytes; a file far larger is none.
constexpr size_t kMaxPackageBytes = 64u << 20;

// The file's group is its owner's alone: a user's private group, named as
// the user and listing no other member. With a umask of 002 every file of
// such a user is group-writable, and nobody else can write it.
bool group_of_owner_alone(const struct stat& info) {
  std::vector<char> buffer(1u << 16);
  struct passwd owner {};
  struct passwd* owner_found = nullptr;
  if (::getpwuid_r(info.st_uid, &owner, buffer.data(), buffer.size() / 2, &owner_found) != 0 || !owner_found)
    return false;
  struct group group {};
  struct group* group_found = nullptr;
  char* group_buffer = buffer.data() + buffer.size() / 2;
  if (::getgrgid_r(info.st_gid, &group, group_buffer, buffer.size() / 2, &group_found) != 0 || !group_found)
    return false;
  if (std::strcmp(group.gr_name, owner.pw_name) != 0) return false;
  for (char** member = group.gr_mem; *member != nullptr; ++member)
    if (std::strcmp(*member, owner.pw_name) != 0) return false;
  return true;
}

// Why a package file of `info` is not taken from a shared place, or "".
const char* why_refused(const struct stat& info) {
  if (info.st_uid != ::geteuid() && info.st_uid != 0) return "belongs to another user; not used";
  if ((info.st_mode & S_IWOTH) != 0) return "can be changed by any user; not used";
  if ((info.st_mode & S_IWGRP) != 0 && !group_of_owner_alone(info))
    return "can be changed by other users of its group; not used";
  return "";
}

}  // namespace

std::string_view FormPackage::reason_after(std::string_view error, std::string_view path) {
  if (error.substr(0, path.size()) == path) error.remove_prefix(path.size());
  return error;
}

bool FormPackage::open(const std::string& path, std::string_view password, std::string& error,
                       bool owned_files_only) {
  image_.clear();
  *contents_ = PackageContents{};
  // Not blocking: a named pipe put in the package's place is refused below
  // instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    error = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode) || static_cast<size_t>(info.st_size) > kMaxPackageBytes) {
    ::close(fd);
    error = path + (S_ISREG(info.st_mode) ? ": too large for a form package" : ": not a regular file");
    return false;
  }
  if (const char* why = owned_files_only ? why_refused(info) : ""; *why != '\0') {
    ::close(fd);
    error = path + " " + why;
    return false;
  }
  image_.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  while (got < image_.size()) {
    const ssize_t n = ::read(fd, image_.data() + got, image_.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  const int read_error = errno;
  ::close(fd);
  if (got < image_.size()) {
    error = path + ": " + (got > 0 || read_error == 0 ? "cut short while read" : std::strerror(read_error));
    return false;
  }
  const ReadOutcome outcome = read_package(image_, *contents_);
  if (outcome != ReadOutcome::kOk) {
    error = path + ": " + describe(outcome);
    return false;
  }
  if (!password_opens(*contents_, password)) {
    *contents_ = PackageContents{};
    error = path + ": the form package does not open with this program's password";
    return false;
  }
  return true;
}

bool FormPackage::file(std::string_view name, std::string_view& text) const {
  const PackageEntry* entry = find_entry(*contents_, name);
  if (entry == nullptr) return false;
  text = entry->bytes;
  return true;
}

}  // namespace fiscora::pak
