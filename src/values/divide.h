#pragma once

namespace values {

// Arithmetic convention of the whole program: a division by zero yields 0 and
// is not an error. Every formula that divides goes through this helper.
constexpr double safe_div(double num, double den) {
    return den == 0.0 ? 0.0 : num / den;
}

}  // namespace values
