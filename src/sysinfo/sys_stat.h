#pragma once

#include <string>

#include "shell/app.h"

namespace sysinfo {

// The system statistics window (the F10 action): fourteen facts of the machine,
// one key, and the screen as it was. It keeps its own copy of the screen, so the
// shared save slot is left alone.
void SYS_STAT(shell::App& app);

// The name row 9 gives a display adapter code.
std::string video_mode_name(int code);

}  // namespace sysinfo
