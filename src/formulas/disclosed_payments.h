#pragma once

#include <vector>

#include "formulas/apr.h"
#include "formulas/loan_terms.h"
#include "formulas/payment_coverage.h"

// The payments a borrower makes on a loan as its annual percentage rate
// weighs them: one a unit period (the payment period), the first when
// `timing` says after the funding.
namespace formulas {

struct PaymentStream {
    std::vector<double> paid;
    AprTiming timing{};
    PaymentCoverage coverage{};  // of the schedule the payments are from
};

// When the loan's first payment falls after the funding: a period after it
// (a regular first period), on it (payments in advance), or after the odd
// first period of its funding date, whole periods and odd days counted as
// Regulation Z's Appendix J counts them whatever the interest is worked by.
AprTiming apr_timing(const Loan& loan);

// What the rows of the loan's schedule pay, in the loan's rounding: each
// row's payment and its extra, a row that pays the loan off what it pays. A
// residual that a plain schedule leaves owing is paid at the end of the
// term: with the last payment in arrears, a period after it in advance.
PaymentStream schedule_payments(const Loan& loan);

// `n` payments of `payment` on the loan's timing, and its residual owed as
// above.
PaymentStream level_payments(const Loan& loan, double payment, long n);

}  // namespace formulas
