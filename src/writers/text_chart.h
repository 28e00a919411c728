#pragma once

#include <string>

#include <vector>

#include "values/schedule.h"
#include "writers/chart_axes.h"

namespace writers {

// Two charts of a schedule as text within 80 columns, for a terminal: the
// balance at the start of each payment, and the interest's share of each
// payment, each with its amounts up the left and the calendar years along the
// bottom. With `unicode` they are drawn in UTF-8 block elements and box
// lines (eight steps to a cell), otherwise in plain ASCII.
// Each of `rate_changes` is marked under the balance's years where its row
// begins ("^" in ASCII), with the new rate after the mark where it fits.
std::string text_chart(const values::Schedule& schedule, bool unicode,
                       const std::vector<RateMark>& rate_changes = {});

}  // namespace writers
