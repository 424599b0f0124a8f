// The main loop: main screen and menu, dispatch, and Quit.
#pragma once

#include <string>

#include "main/program.h"

namespace fiscora::app {

// Runs the program from start-up to the end of Quit; the terminal is
// handed back by the caller. Returns the exit status: 0, or 1 after a
// failed start-up (the state's exit report then says why).
int run_program(Program& program);

// What the program does when the terminal goes away or it is told to end
// (hang-up, SIGTERM, SIGQUIT, Ctrl+C): the text being typed into a field is
// stored when the field would accept it on Enter, the entries are written
// to a recovery file of their own in the current directory, else in the
// state directory or the home directory (none when nothing was entered;
// the recovery file read at start, if any, is then removed: the new one
// holds its entries), and the working directory is removed as at Quit. Returns the line for
// standard error, once the terminal is given back: which recovery file
// holds the entries, that nothing had been entered, or why no file could be
// written.
std::string on_termination(Program& program, int signal_number);

}  // namespace fiscora::app
