#pragma once

#include <functional>

#include "screen/term.h"
#include "shell/app.h"

namespace shell {

using ScreenRoutine = std::function<void(App&)>;
using HotKeyRoutine = std::function<void(App&, const screen::HotKeyContext&)>;

// The screens the main menu reaches and the hot-key actions; an empty one does
// nothing.
struct Routines {
    ScreenRoutine PAYMENT{}, BALANCEK{}, L_COMP{}, PB_COMP{}, DROP_IN{};
    HotKeyRoutine HELP{}, INTDUE{}, SYS_STAT{}, CHGPRNTR{};
};

// Start-up settings, hot keys, state and colours, then the main menu until the
// user quits. Returns the exit code (0).
int MAIN(App& app, const Routines& routines);

}  // namespace shell
