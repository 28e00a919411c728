#pragma once

#include <string>
#include <vector>

#include "values/schedule.h"
#include "writers/chart_axes.h"
#include "values/value.h"

namespace writers {

// Pictures as SVG 1.1 documents of 800 x 450, standing alone (no external
// resources: no links, images, style sheets or fonts beyond the generic
// families).

// A schedule under `title`: the balance from the amount to what the last
// payment leaves as a line labelled "Balance" over the years, and below it
// the principal, the interest and any extra principal of each payment as
// stacked bars, each axis labelled. With `without`, the same loan without its
// extra payments: its balance as a second line, the two labelled "With extra
// payments" and "Without extra payments", over the longer of the two.
// Each of `rate_changes` is marked by a dashed line across both plots where
// its row begins, labelled with the new rate above the balance.
std::string schedule_svg(const values::Schedule& schedule, const std::string& title,
                         const values::Schedule* without = nullptr,
                         const std::vector<RateMark>& rate_changes = {});

// The comparison grid under `title`: one line a rate (`rates` in percent,
// lowest first) across the nine amounts, each labelled with its rate.
std::string grid_svg(const values::Table& grid, const std::vector<double>& rates,
                     const std::string& title);

}  // namespace writers
