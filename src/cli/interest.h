#pragma once

#include <optional>

#include "cli/command.h"
#include "cli/result.h"
#include "formulas/interest.h"
#include "values/date.h"

namespace cli {

// `pelverin interest`: the interest-due calculator's figures.
struct InterestInput {
    values::Date from{};             // dt1
    std::optional<values::Date> to;  // dt2
    std::optional<double> days;      // days
    double amount = 0;               // amt
    double rate = 0;                 // rate, in percent
    double year_days = 360;          // yrdays
    loan::Compounding compounding = loan::Compounding::Simple;
};

// Throws UsageError for a span of no days, as the calculator refuses it.
Result interest(const InterestInput& in);

Command interest_command(CLI::App& root, const Context& context);

}  // namespace cli
