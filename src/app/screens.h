#pragma once

#include "shell/screen_table.h"

namespace app {

// The one table of the program's screens: each screen's main-menu item or hot
// key, its routine and its help. This is the one place a screen is wired into
// the program: the real program, the headless driver and the random-key runs
// all take their screens from here.
const shell::ScreenTable& screens();

}  // namespace app
