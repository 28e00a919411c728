#pragma once

#include <string>
#include <vector>

#include "values/schedule.h"
#include "values/value.h"

namespace writers {

// Pictures as SVG 1.1 documents of 800 x 450, standing alone (no external
// resources: no links, images, style sheets or fonts beyond the generic
// families).

// A schedule under `title`: the balance at the start of each payment as a
// line labelled "Balance" over the years, and below it the interest and the
// principal of each payment as stacked areas, each axis labelled.
std::string schedule_svg(const values::Schedule& schedule, const std::string& title);

// The comparison grid under `title`: one line a rate (`rates` in percent,
// lowest first) across the nine amounts, each labelled with its rate.
std::string grid_svg(const values::Table& grid, const std::vector<double>& rates,
                     const std::string& title);

}  // namespace writers
