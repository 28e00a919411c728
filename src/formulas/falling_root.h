#pragma once

#include <optional>

// The rate at which a quantity that falls as the rate grows comes to 0, for
// the solvers of the rate a loan's payments imply: `f(0)` is above 0; the
// upper bound is doubled from 1 until `f` is no longer above 0 (none once it
// passes `limit`), then the bracket is halved to the last bit of a long
// double.
namespace formulas {

template <class F>
std::optional<long double> falling_root(F f, long double limit) {
    long double lo = 0;
    long double hi = 1;
    while (f(hi) > 0) {
        lo = hi;
        hi *= 2;
        if (hi > limit) return std::nullopt;
    }
    for (int k = 0; k < 300; ++k) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) break;
        (f(mid) > 0 ? lo : hi) = mid;
    }
    return lo + (hi - lo) / 2;
}

}  // namespace formulas
