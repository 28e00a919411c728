#pragma once

#include "formulas/figure.h"
#include "values/date.h"

namespace formulas {

// What the balance calculator shows: the loan it was given (the rate in
// percent), the payments made, and what it works out. The first payment date
// is a schedule's alone (empty without one).
struct BalanceResult {
    double amount = 0, rate = 0, term = 0, paid = 0;
    double payment = 0, balance = 0;
    values::Date first{};
};

// Its figures, on the results screen and the summary page as on the command line.
Figures figures_of(const BalanceResult& r, Lines lines = Lines::made);

}  // namespace formulas
