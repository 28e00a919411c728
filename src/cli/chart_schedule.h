#pragma once

#include <optional>
#include <vector>

#include "cli/result.h"
#include "values/schedule.h"
#include "writers/chart_axes.h"

namespace cli {

// The amortization schedule of a table, for the pictures: the schedule itself,
// or the one a table of schedule rows (the cents rounding's) holds; none for
// any other table.
std::optional<values::Schedule> schedule_of(const ResultTable& table);

// The result's rate changes as marks on the rows of `schedule` that they
// begin with (those of rows it does not have left out).
std::vector<writers::RateMark> rate_marks(const Result& result, const values::Schedule& schedule);

}  // namespace cli
