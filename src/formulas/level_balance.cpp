#include "formulas/level_balance.h"

#include <cmath>

namespace formulas {

std::optional<LevelBalance> LevelBalance::of(double amount, double i, double n) {
    if (i == 0 || n == 0 || !(i > -1)) return std::nullopt;
    const double log_growth = std::log1p(i);
    const double whole = std::expm1(-n * log_growth);
    if (whole == 0) return std::nullopt;
    return LevelBalance(amount, log_growth, whole, n);
}

double LevelBalance::after(double k) const {
    if (k == 0) return amount_;
    return amount_ * (std::expm1(-(n_ - k) * log_growth_) / whole_);
}

}  // namespace formulas
