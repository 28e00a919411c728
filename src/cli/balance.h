#pragma once

#include "cli/command.h"
#include "cli/result.h"
#include "values/date.h"

namespace cli {

// `pelverin balance`: the balance remaining screen's figures and schedule.
struct BalanceInput {
    double amount = 0;     // PV_AMT
    double rate = 0;       // INT_RATE, in percent
    double term = 0;       // TERM
    double paid = 0;       // APPL_PMTS, the payments made
    values::Date first{};  // where the schedule starts: the screen takes this month's first day
    bool schedule = false;
};

Result balance(const BalanceInput& in);

Command balance_command(CLI::App& root, const Context& context);

}  // namespace cli
