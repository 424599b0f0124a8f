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

// The system's words for an error number ("too many open files").
std::string system_words(int error);

// Why the terminal could not be set up when curses did not take it:
// a shortage of the system's (`shortage`: EMFILE, ENFILE, ENOMEM; 0 for
// none) is named in its words, and only without one is the terminal type
// blamed, as terminal_type_problem says.
std::string terminal_setup_problem(const char* term, bool known, int shortage);

// The shortage that may have kept curses from reading the terminal
// description: `error` when it is one (errno as curses left it), else
// whether a descriptor can be had now. 0 for none.
int resource_shortage(int error);

}  // namespace fiscora::platform::terminal
