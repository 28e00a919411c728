#include "formulas/apr.h"

#include <cmath>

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
        discount *= v;
    }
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
    long double lo = 0;
    long double hi = 1;
    while (excess(hi, payments, timing, a) > 0) {
        lo = hi;
        hi *= 2;
        if (hi > 1e12L) return std::nullopt;
    }
    // Halving to the last bit of a long double.
    for (int k = 0; k < 200; ++k) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        (excess(mid, payments, timing, a) > 0 ? lo : hi) = mid;
    }
    return static_cast<double>((lo + (hi - lo) / 2) * timing.per_year * 100);
}

}  // namespace formulas
