#pragma once

#include <optional>

#include "cli/command.h"
#include "cli/result.h"
#include "values/date.h"

namespace cli {

// `pelverin dropin`: the drop-in analysis, a loan without and with extra
// principal payments, and the schedule with them.
struct DropinInput {
    double amount = 0;              // PV_AMT
    double rate = 0;                // INT_RATE, in percent
    double term = 0;                // TERM
    values::Date first{};           // FIRST_DTE
    double extra = 0;               // DROP_AMT
    double start = 1;               // START_DROP
    std::optional<double> periods;  // DROP_PER; absent: the rest of the term from `start`
};

// Throws UsageError for a starting period beyond the term, as the worksheet
// refuses it.
Result dropin(const DropinInput& in);

Command dropin_command(CLI::App& root, const Context& context);

}  // namespace cli
