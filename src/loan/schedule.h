#pragma once

#include "values/date.h"
#include "values/value.h"
#include "shell/app.h"

namespace loan {

// Builds the amortization schedule with the payment PERIOD_PMT and the drop-in
// fields of the application state, which it updates as the schedule uses them.
values::Table build_schedule(shell::App& app, values::Date first, double amount, double rate,
                       double term);

}  // namespace loan
