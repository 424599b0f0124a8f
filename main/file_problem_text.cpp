/*
 * Builds the message-line text for a failed read or save from a single table of short phrases. The
 * read and save functions first pick out the problems that keep a fixed dialog text, then set the
 * phrase into a sentence that offers the keys.
 */
#include "main/file_problem_text.h"

namespace fiscora::app {

using store::FileProblem;

std::string_view problem_phrase(FileProblem problem) {
  switch (problem) {
    case FileProblem::kNone: return "done";
    case FileProblem::kNotFound: return "no such file";
    case FileProblem::kNoDirectory: return "no such directory";
    case FileProblem::kPermission: return "permission denied";
    case FileProblem::kDiskFull: return "disk full";
    case FileProblem::kSizeLimit: return "file size limit";
    case FileProblem::kReadOnly: return "read-only disk";
    case FileProblem::kIsDirectory: return "is a directory";
    case FileProblem::kNotRegular: return "not a plain file";
    case FileProblem::kUnsafeLink: return "link not followed";
    case FileProblem::kLinkLoop: return "too many links";
    case FileProblem::kNameTooLong: return "name too long";
    case FileProblem::kTooLarge: return "over 1 MiB";
    case FileProblem::kTooManyLines: return "over 2,000 lines";
    case FileProblem::kNotOurs: return "not for FISCORA";
    case FileProblem::kInputOutput: return "disk error";
    case FileProblem::kOther: break;
  }
  // Reached for kOther and for a value outside the enumeration.
  return "system error";
}

std::string read_error_text(FileProblem problem) {
  if (problem == FileProblem::kNotFound || problem == FileProblem::kNotOurs || problem == FileProblem::kNameTooLong)
    return std::string(kReadErrorMessage);
  return cannot_read_text(problem);
}

std::string cannot_read_text(FileProblem problem) {
  // With a phrase of 17 characters this comes to 14 + 17 + 38 = 69 columns.
  return " Cannot read: " + std::string(problem_phrase(problem)) + ". <A> to try again <ENTER> to proceed ";
}

std::string save_error_text(FileProblem problem) {
  if (problem == FileProblem::kNameTooLong) return std::string(kSaveErrorMessage);
  // A file being saved need not exist yet, so "not found" is reported as a missing directory.
  const FileProblem shown = problem == FileProblem::kNotFound ? FileProblem::kNoDirectory : problem;
  // The wording is tighter than in the read text because a 17-character phrase fills the line
  // exactly: 14 + 17 + 45 = 76. A longer phrase or one more word would overrun it.
  return " Cannot save: " + std::string(problem_phrase(shown)) + ". <A> try again <ENTER> proceed without save ";
}

}  // namespace fiscora::app
