// Stop requests for programs without a terminal: Ctrl+C, SIGTERM, SIGQUIT
// and a hangup only set a flag that the program looks at between steps, and a
// closed output pipe or a file size limit is an ordinary write error.
#pragma once

namespace fiscora::platform {

void watch_stop_signals();
// The signal that asked the program to stop, or 0.
int stop_requested();

}  // namespace fiscora::platform
