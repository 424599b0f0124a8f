/*
 * Turns the errno of a failed file call into the reason the store reports, by one switch that
 * keeps no state.
 */
#include "store/file_problem.h"

#include <cerrno>

namespace fiscora::store {

FileProblem problem_of_errno(int error) {
  switch (error) {
    case 0: return FileProblem::kNone;
    case ENOENT: return FileProblem::kNotFound;
    case ENOTDIR: return FileProblem::kNoDirectory;
    case EACCES:
    case EPERM: return FileProblem::kPermission;
    case ENOSPC:
    case EDQUOT: return FileProblem::kDiskFull;
    case EFBIG: return FileProblem::kSizeLimit;
    case EROFS: return FileProblem::kReadOnly;
    case EISDIR: return FileProblem::kIsDirectory;
    case ELOOP: return FileProblem::kLinkLoop;
    case ENAMETOOLONG: return FileProblem::kNameTooLong;
    case EIO: return FileProblem::kInputOutput;
    // An unlisted value such as EMFILE or EBUSY ends here, so a nonzero errno never comes back as
    // kNone.
    default: return FileProblem::kOther;
  }
}

}  // namespace fiscora::store
