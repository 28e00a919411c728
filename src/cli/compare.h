#pragma once

#include "cli/command.h"
#include "cli/result.h"

namespace cli {

// `pelverin compare`: the loan comparison table's grid of payments.
struct CompareInput {
    double amount = 0;        // PV_AMT
    double amount_range = 0;  // pv_rng
    double rate = 0;          // INT_RATE, in percent
    double rate_range = 0;    // int_rng
    double term = 0;          // TERM
};

Result compare(const CompareInput& in);

Command compare_command(CLI::App& root, const Context& context);

}  // namespace cli
