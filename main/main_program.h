// The main loop: main screen and menu, dispatch, and Quit.
#pragma once

#include "main/program.h"

namespace fiscora::app {

// Runs the program from start-up to the end of Quit; the terminal is
// handed back by the caller. Returns the exit status: 0, or 1 after a
// failed start-up (the state's exit report then says why).
int run_program(Program& program);

// What the program does when the terminal goes away or it is told to end:
// the entries go to a recovery file and the working directory is removed
// as at Quit.
void on_termination(Program& program, int signal_number);

}  // namespace fiscora::app
