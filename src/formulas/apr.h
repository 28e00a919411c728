#pragma once

#include <optional>
#include <span>

// The annual percentage rate of a loan as a lender discloses it: the nominal
// annual rate, in percent, that solves the actuarial equation
//
//   financed = sum over k of payments[k] / ((1 + f i) (1 + i)^(t + k))
//
// for the rate i per unit period (the payment period), where the first
// payment falls t whole unit periods and the fraction f of one after the
// funding (t = 1, f = 0 for a regular first period; t = 0 for payments in
// advance). The rate is i x per_year x 100. Worked out in long double, where
// the payments add up to barely more than the amount financed and the
// equation's two sides cancel.
namespace formulas {

struct AprTiming {
    double per_year = 12;  // unit periods a year
    long whole = 1;        // t
    double fraction = 0;   // f, from 0 to below 1
};

// None when the amount financed is not above 0, or the payments do not add up
// to more than it (no positive rate repays it).
std::optional<double> apr_of_payments(double financed, std::span<const double> payments,
                                      AprTiming timing = {});

}  // namespace formulas
