// The reason shown when the terminal type (TERM) cannot be used, with the
// value that is in use to try instead.
#pragma once

#include <string>

namespace fiscora::platform::terminal {

inline constexpr const char* kSuggestedTerm = "xterm-256color";

// `term` is TERM's value, nullptr when it is unset. `known` tells whether
// the terminal description was found; a known one that cannot place the
// cursor (such as "dumb") cannot show the screen either.
std::string terminal_type_problem(const char* term, bool known);

}  // namespace fiscora::platform::terminal
