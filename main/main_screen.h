// The main screen: title frame, shadowed box with the name, the message
// line, and the main menu.
#pragma once

#include "main/program.h"

namespace fiscora::app {

// Fills the main menu table.
void fill_main_menu(MainState& state);
// Draws the main screen and runs the main menu; returns the selection code.
int run_main_screen(Program& program);

}  // namespace fiscora::app
