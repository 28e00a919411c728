#include "formulas/loan_solvers.h"

#include <cmath>

#include "formulas/formulas.h"

namespace formulas {

namespace {

// PV_VAL written so that it keeps its digits as the rate goes to 0, where
// 1 - (1 + r)^-n cancels: the present value of `n` payments of `pmt` at the
// rate per period `r` > 0.
double present_value(double pmt, double r, double n) {
    return pmt * -std::expm1(-n * std::log1p(r)) / r;
}

}  // namespace

std::optional<double> rate_for_payment(double AMT, double PMT, double TERM) {
    if (!(AMT > 0 && PMT > 0 && TERM > 0)) return std::nullopt;
    if (PMT * TERM == AMT) return 0.0;  // no interest at all
    if (!(PMT * TERM > AMT)) return std::nullopt;
    // The present value falls from PMT x TERM (above AMT) at a rate of 0
    // towards 0; at PMT / AMT per period it is already below AMT.
    double lo = 0;
    double hi = PMT / AMT;
    for (int k = 0; k < 400 && hi - lo > 1e-15 * hi; ++k) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        (present_value(PMT, mid, TERM) > AMT ? lo : hi) = mid;
    }
    return (lo + (hi - lo) / 2) * 1200;
}

double amount_for_payment(double PMT, double RATE, double TERM) {
    // PV_VAL's 1 - (1 + r)^-n loses digits as n x r gets small, and with them
    // the cents of the largest amounts: the same present value in long double,
    // with the cancellation taken by expm1.
    const long double r = static_cast<long double>(RATE) / 1200;
    if (r == 0) return PMT * TERM;  // the limit at 0 %
    if (!(r > 0)) return PV_VAL(PMT, RATE / 1200, TERM);
    const long double n = TERM;
    return static_cast<double>(PMT * -std::expm1(-n * std::log1p(r)) / r);
}

}  // namespace formulas
