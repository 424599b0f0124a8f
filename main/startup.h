// The start-up of the program and the first-time start-up at the first
// menu choice: the form package, the section definition files and the
// question for an existing return data file.
#pragma once

#include "main/program.h"

namespace fiscora::app {

// Video mode, cursor shape, a cleared field store, the main menu table.
void start_program(Program& program);

// Unpacks the form package into the run's working directory and does the
// rest of the first-time start-up. Returns 0, or -1 when the form package
// was not found, could not be read or lacks a file, or its files could not
// be written (the reason
// was shown and kept in the state's exit report; the program then ends
// without asking to save).
int first_time_startup(Program& program);

}  // namespace fiscora::app
