/*
 * Finds the rate per unit period at which the discounted payments equal the amount financed, then
 * scales it to a yearly percentage. The checks before the search establish that the plain sum of
 * the payments exceeds the amount, so excess is above 0 at rate 0.
 */
#include "formulas/apr.h"

#include <cmath>

#include "formulas/falling_root.h"

namespace formulas {

namespace {

// The right-hand side less the amount financed: falls as the rate grows.
long double excess(long double i, std::span<const double> payments, const AprTiming& t,
                   long double financed) {
    const long double v = 1 / (1 + i);
    long double discount = std::pow(v, static_cast<long double>(t.whole));
    long double sum = 0;
    for (const double p : payments) {
        sum += p * discount;
        // A running product saves a pow per payment: with whole = 1 the factors are v, v squared,
        // v cubed.
        discount *= v;
    }
    // The odd fraction earns simple interest and is common to all payments, so it divides the sum
    // once.
    return sum / (1 + t.fraction * i) - financed;
}

}  // namespace

std::optional<double> apr_of_payments(double financed, std::span<const double> payments,
                                      AprTiming timing) {
    if (!(financed > 0) || payments.empty()) return std::nullopt;
    long double total = 0;
    for (const double p : payments) {
        if (!std::isfinite(p) || p < 0) return std::nullopt;
        total += p;
    }
    if (!(total > financed)) return std::nullopt;

    const long double a = financed;
    const auto i = falling_root(
        [&](long double rate) { return excess(rate, payments, timing, a); }, 1e12L);
    if (!i) return std::nullopt;
    return static_cast<double>(*i * timing.per_year * 100);
}

}  // namespace formulas
