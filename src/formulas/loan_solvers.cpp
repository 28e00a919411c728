#include "formulas/loan_solvers.h"

#include <cmath>

#include "formulas/falling_root.h"
#include "formulas/formulas.h"
#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "values/divide.h"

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

std::optional<double> loan_rate_for_payment(const Loan& loan, double payment) {
    if (!(loan.amount > 0 && payment > 0 && loan.term > 0)) return std::nullopt;
    // The payment grows with the rate: what is left of `payment` falls.
    Loan at = loan;
    const auto left = [&](long double rate) {
        at.rate = static_cast<double>(rate);
        return static_cast<long double>(payment) - level_payment(at);
    };
    const long double at_zero = left(0);
    if (at_zero == 0) return 0.0;
    if (!(at_zero > 0)) return std::nullopt;
    const auto rate = falling_root(left, 1e9L);
    if (!rate) return std::nullopt;
    return static_cast<double>(*rate);
}

double loan_amount_for_payment(const Loan& loan, double payment) {
    // The payment is the amount times the payment of 1, less what a residual
    // owed at the end takes off it.
    Loan unit = loan;
    unit.amount = 1;
    unit.residual = 0;
    Loan owed = loan;
    owed.amount = 0;
    const double off = loan.residual != 0 ? level_payment(owed) : 0;
    return values::safe_div(payment - off, level_payment(unit));
}

}  // namespace formulas
