#pragma once

#include <optional>

#include "cli/result.h"
#include "values/schedule.h"

namespace cli {

// The amortization schedule of a table, for the pictures: the schedule itself,
// or the one a table of schedule rows (the cents rounding's) holds; none for
// any other table.
std::optional<values::Schedule> schedule_of(const ResultTable& table);

}  // namespace cli
