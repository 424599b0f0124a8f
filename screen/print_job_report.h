// After a print job: the file the printer made of it, or why it could not
// make one, on the message line until the next key.
#pragma once

#include <string>

#include "platform/console.h"
#include "screen/toolkit.h"

namespace fiscora::screen {

// The message for a job's outcome, at most 74 characters: the file's path
// when it fits, else its name, cut at the front when even that is too
// long; bytes that are not printable ASCII shown as "?". "" when the
// outcome names neither a file nor a failure.
std::string print_job_message(const platform::PrintJobOutcome& outcome);

// Shows the message of the last job, if there is one, and waits for a key
// (which is taken). The caller's window and text position are kept.
// Returns true when a message was shown.
bool report_print_job(Toolkit& tk);

}  // namespace fiscora::screen
