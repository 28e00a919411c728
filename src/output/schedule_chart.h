#pragma once

#include "screen/term.h"
#include "values/schedule.h"

namespace output {

// Draws the chart of a schedule into the rectangle (top, left)-(bottom,
// right), at least 5 rows by 30 columns, in the colour in force: the balance
// at the start of each payment as full and half blocks, the interest paid to
// date shaded behind it, the amounts up the left and the calendar years along
// the bottom, and a legend on the top row.
void draw_schedule_chart(screen::Term& term, const values::Schedule& schedule, int top, int left,
                         int bottom, int right);

}  // namespace output
