#pragma once

#include "formulas/figure.h"
#include "values/date.h"

namespace formulas {

// What the payment calculator shows: the loan it was given (the rate in
// percent) and what it works out.
struct PaymentResult {
    double amount = 0, rate = 0, term = 0;
    values::Date first{};
    double payment = 0, interest_paid = 0, total_paid = 0;
};

// Its figures, on the results screen and the summary page as on the command line.
Figures figures_of(const PaymentResult& r, Lines lines = Lines::made);

}  // namespace formulas
