#pragma once

#include <string>
#include <vector>

#include "cli/result.h"

namespace cli {

// An amortization schedule as a result table, with the headings the screen
// that shows it hands to the report and the worksheet writer.
ResultTable schedule_table(values::Schedule rows, std::vector<std::string> headings);

}  // namespace cli
