#pragma once

#include <string>

#include "shell/app.h"
#include "values/date.h"
#include "values/schedule.h"

namespace calc {

// The amortization question: asks, keeps the answer in AMORT, true for yes.
bool ask_amortization(shell::App& app, std::string& AMORT);

// The schedule without pre-payments, paying PERIOD_PMT every period. `rate`
// is the annual rate as a fraction.
values::Schedule build_schedule(shell::App& app, values::Date first, double amount, double rate,
                             double term);

}  // namespace calc
