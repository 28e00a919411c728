#pragma once

#include "screen/date.h"
#include "screen/value.h"
#include "shell/app.h"

namespace loan {

// Builds the amortization schedule with the payment PERIOD_PMT and the drop-in
// fields of the application state, which it updates as the schedule uses them.
screen::Table amortize(shell::App& app, screen::Date first, double amount, double rate,
                       double term);

}  // namespace loan
