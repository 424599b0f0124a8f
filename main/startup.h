// The start-up of the program and the first-time start-up at the first
// menu choice: the form package, the section definition files and the
// question for an existing return data file.
#pragma once

#include "main/program.h"

namespace fiscora::app {

// Video mode, cursor shape, a cleared field store, the main menu table.
void start_program(Program& program);

// Runs the form package and the rest of the first-time start-up. Returns 0,
// or -1 when the form package could not be started (the program then ends
// without asking to save).
int first_time_startup(Program& program);

}  // namespace fiscora::app
