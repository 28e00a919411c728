#pragma once

#include "cli/command.h"
#include "cli/result.h"
#include "values/date.h"

namespace cli {

// `pelverin payback`: the payback comparison's figures, its term comparison
// table and the schedule over the payback term.
struct PaybackInput {
    double amount = 0;     // PV_AMT
    double rate = 0;       // INT_RATE, in percent
    double payment = 0;    // APPL_PMTS, the payment the user wants to make
    values::Date first{};  // where the schedule starts: the screen takes this month's first day
    bool terms = false;
    bool schedule = false;
};

// Throws UsageError for a schedule of a payback the screen finds too long to
// trust (it gives no schedule then).
Result payback(const PaybackInput& in);

Command payback_command(CLI::App& root, const Context& context);

}  // namespace cli
