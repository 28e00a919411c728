#pragma once

#include "shell/app.h"
#include "shell/screen_table.h"

namespace shell {

// Start-up settings, the hot keys of the table, state and colours, then the main
// menu of the table's items until the user quits. Returns the exit code (0).
int MAIN(App& app, const ScreenTable& screens);

}  // namespace shell
