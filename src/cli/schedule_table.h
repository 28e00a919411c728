#pragma once

#include <string>
#include <vector>

#include "cli/result.h"
#include "formulas/loan_steps.h"
#include "values/date.h"

namespace cli {

// An amortization schedule as a result table, with the headings the screen
// that shows it hands to the report and the worksheet writer.
ResultTable schedule_table(values::Schedule rows, std::vector<std::string> headings);

// The first day of the month of `today`: the screens' default first payment.
using loan::first_of_month;

}  // namespace cli
