// The message-line texts of a failed read or save: the dialogs' own texts
// where the name cannot be a file's or the file is missing or foreign,
// otherwise the reason in a short phrase in the same place. Every text fits
// the 76 columns of the message line.
#pragma once

#include <string>
#include <string_view>

#include "store/file_problem.h"

namespace fiscora::app {

inline constexpr std::string_view kReadErrorMessage =
    " File not found or not for FISCORA. <A> to try again <ENTER> to proceed ";
inline constexpr std::string_view kSaveErrorMessage =
    " Improper filename. <A> to try again <ENTER> to proceed without save ";

// The reason in a few words, at most kMostReasonChars of them.
inline constexpr size_t kMostReasonChars = 17;
std::string_view problem_phrase(store::FileProblem problem);

std::string read_error_text(store::FileProblem problem);
// The read error with its reason always, even where the dialog's own text
// stands for that problem when the name was typed.
std::string cannot_read_text(store::FileProblem problem);
std::string save_error_text(store::FileProblem problem);

}  // namespace fiscora::app
