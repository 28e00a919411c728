/*
 * Prepares the constants of a level loan once, so that the balance after any number of payments
 * takes only a few exponentials. The factories refuse inputs that would leave a zero divisor.
 */
#include "formulas/level_balance.h"

#include <cmath>

namespace formulas {

std::optional<LevelBalance> LevelBalance::of(double amount, double i, double n, double residual,
                                              bool in_advance) {
    // Written as !(i > -1) so that a NaN rate is refused too.
    if (i == 0 || n == 0 || !(i > -1)) return std::nullopt;
    const double log_growth = std::log1p(i);
    const double whole = std::expm1(-n * log_growth);
    if (whole == 0) return std::nullopt;
    return LevelBalance(amount, log_growth, whole, n, residual, in_advance);
}

std::optional<LevelBalance> LevelBalance::of_payment(double amount, double payment, double i,
                                                      double n, double residual) {
    auto b = of(amount, i, n, residual);
    if (b) b->payment_ = payment;
    return b;
}

double LevelBalance::after(double k) const {
    // Must come before the payment_ branch, whose formula holds only from the first payment on.
    if (k == 0) return amount_;
    if (payment_ != 0)
        return payment_ * (-std::expm1(-(n_ - k) * log_growth_) / std::expm1(log_growth_)) +
               residual_ * std::exp(-(n_ - k) * log_growth_);
    // (1 + i)^-m, discounted a period more in advance.
    const double late = in_advance_ ? 1 : 0;
    const auto discount = [&](double m) { return std::exp(-m * log_growth_); };
    const double repaid = residual_ == 0 ? amount_ : amount_ - residual_ * discount(n_);
    // For 1000 at 0.1 over 2 periods, k = 1 gives 1000 x 0.0909 / 0.1736, about 523.81.
    const double left = repaid * (std::expm1(-(n_ - k) * log_growth_) / whole_) *
                        (in_advance_ ? discount(1) : 1);
    return residual_ == 0 ? left : left + residual_ * discount(n_ - k + late);
}

}  // namespace formulas
