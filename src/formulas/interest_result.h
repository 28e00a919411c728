#pragma once

#include "formulas/figure.h"
#include "values/date.h"

namespace formulas {

// What the interest-due calculator works out for its span: the span's dates
// and days, the interest due and the value the amount grows to.
struct InterestResult {
    values::Date start{}, end{};
    double days = 0;
    double interest_due = 0, future_value = 0;
};

// Its figures, in its window as on the command line. The window shows the
// span where its fields stand, in the fields' colours; its lines here are
// the interest due and the future value.
Figures figures_of(const InterestResult& r, Lines lines = Lines::made);

}  // namespace formulas
