#pragma once

#include <string>
#include <string_view>

#include "shell/app.h"

namespace output {

// Hands finished printer output to where it goes: 'F' the print file named by
// FNAME (".PRN" added to a name without extension), written whole so that a
// failed write keeps the old file; anything else LPT1. A failure is shown with
// ERRMESS and gives false.
bool deliver(shell::App& app, char dest, std::string_view bytes);

}  // namespace output
