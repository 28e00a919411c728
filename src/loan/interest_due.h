#pragma once

#include "screen/term.h"
#include "shell/app.h"

namespace loan {

// The interest-due calculator, a pop-up over whatever screen waits for input:
// from two dates or a number of days, an amount, a rate, the days of a year and
// a kind of compounding it shows the interest due and the value the amount
// grows to, pass after pass, until Esc puts back the screen it covered. The
// hot-key context is not used.
void INTDUE(shell::App& app, const screen::HotKeyContext& context);

}  // namespace loan
