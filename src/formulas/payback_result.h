#pragma once

#include "formulas/figure.h"
#include "values/date.h"

namespace formulas {

// What the payback comparison shows: the loan and payment it was given (the
// rate in percent) and what it works out. A payback too long to trust has no
// interest or term (the screen warns instead); the first payment date is a
// schedule's alone (empty without one).
struct PaybackResult {
    double amount = 0, rate = 0, payment = 0;
    double total_paid = 0, interest_paid = 0, term = 0;
    bool too_long = false;
    values::Date first{};
};

// Its figures, on the results screen and the summary page as on the command line.
Figures figures_of(const PaybackResult& r, Lines lines = Lines::made);

}  // namespace formulas
