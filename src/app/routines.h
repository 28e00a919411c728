#pragma once

#include "shell/main_menu.h"

namespace program {

// Every screen the main menu reaches and every hot-key action. This is the one
// place a screen is wired into the program: the real program, the headless
// driver and the random-key runs all take their routines from here.
shell::Routines routines();

}  // namespace program
