// Why a file could not be read or written, as the dialogs above the store
// name it. The store reports these; it never shows them.
#pragma once

#include <cstdint>

namespace fiscora::store {

enum class FileProblem : uint8_t {
  kNone,
  kNotFound,      // no file of that name
  kNoDirectory,   // a directory on the way is missing
  kPermission,    // the user may not read or write it
  kDiskFull,      // no room on the disk, or the user's quota is used up
  kSizeLimit,     // the process's file size limit
  kReadOnly,      // a read-only file system
  kIsDirectory,   // the name is a directory
  kNotRegular,    // a device, a pipe, a socket
  kUnsafeLink,    // a symbolic link that another user planted in a shared directory
  kLinkLoop,      // links that lead round in a circle, or too many of them
  kNameTooLong,
  kTooLarge,      // over the size a return file may have
  kTooManyLines,  // more lines than a return file may have
  kNotOurs,       // no return file signature
  kInputOutput,   // the disk reported an error
  kOther,
};

// The problem an errno value stands for (kOther for those without a name).
FileProblem problem_of_errno(int error);

}  // namespace fiscora::store
