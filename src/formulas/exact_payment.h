#pragma once

#include <cstdint>

// The level payment of a loan in whole cents, rounded half up from its exact
// value: amount x i / (1 - (1 + i)^-term) for the rate per period
// i = rate / divisor. Worked out in long double and, only where that lands
// near a half cent, decided exactly in integers, so that a payment of exactly
// x.xx5 always goes up. amount, rate and divisor above 0, term at least 1.
namespace formulas {

std::int64_t exact_level_payment(std::int64_t amount, std::int64_t rate, std::int64_t divisor,
                                 long term);

}  // namespace formulas
