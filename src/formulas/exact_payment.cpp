#include "formulas/exact_payment.h"

#include <cmath>

#include "values/big_unsigned.h"

namespace formulas {

namespace {

// Whether the exact payment, in cents, is at least k + 1/2. With X = (d + r)^n
// and Y = d^n the payment is amount x r x X / (d x (X - Y)), so the question
// is 2 x amount x r x X >= (2k + 1) x d x (X - Y).
bool at_least_half_above(std::int64_t k, std::int64_t amount, std::int64_t rate,
                         std::int64_t divisor, long term) {
    const auto d = static_cast<std::uint64_t>(divisor);
    const values::BigUnsigned x = values::BigUnsigned::power(d + static_cast<std::uint64_t>(rate), term);
    values::BigUnsigned lhs = x;
    lhs *= 2 * static_cast<std::uint64_t>(amount);
    lhs *= static_cast<std::uint64_t>(rate);
    values::BigUnsigned rhs = x;
    rhs -= values::BigUnsigned::power(d, term);
    rhs *= 2 * static_cast<std::uint64_t>(k) + 1;
    rhs *= d;
    return compare(lhs, rhs) >= 0;
}

}  // namespace

std::int64_t exact_level_payment(std::int64_t amount, std::int64_t rate, std::int64_t divisor,
                                 long term) {
    const long double i = static_cast<long double>(rate) / static_cast<long double>(divisor);
    const long double cents = static_cast<long double>(amount) * i /
                              -std::expm1(-static_cast<long double>(term) * std::log1p(i));
    const long double floor = std::floor(cents);
    const auto k = static_cast<std::int64_t>(floor);
    // Long double carries about 19 digits: far from a half cent its rounding
    // is the exact one.
    if (std::fabs(cents - floor - 0.5L) > 1e-6L) return std::llround(cents);
    return at_least_half_above(k, amount, rate, divisor, term) ? k + 1 : k;
}

}  // namespace formulas
