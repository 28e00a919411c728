#pragma once

#include "cli/command.h"
#include "cli/result.h"
#include "values/date.h"

namespace cli {

// `pelverin payment`: the payment screen's figures and schedule.
struct PaymentInput {
    double amount = 0;     // PV_AMT
    double rate = 0;       // INT_RATE, in percent
    double term = 0;       // TERM, in periods
    values::Date first{};  // FIRST_DTE
    bool schedule = false;
};

Result payment(const PaymentInput& in);

Command payment_command(CLI::App& root, const Context& context);

}  // namespace cli
