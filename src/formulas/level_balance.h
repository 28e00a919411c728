#pragma once

#include <optional>

namespace formulas {

// The balance of a loan of `amount` after k of the level payments that repay
// it over `n` periods at the rate `i` a period, written as
//
//   amount x (1 - (1 + i)^-(n - k)) / (1 - (1 + i)^-n)
//
// (the present value of the payments left). Worked out so, it keeps its
// digits at any rate and term: the closed formula amount (1 + i)^k - payment
// x ((1 + i)^k - 1) / i, and a schedule that takes the payment less the
// interest row by row, both take differences of amounts that grow as
// (1 + i)^k, and at high rates over long terms those differences lose every
// cent. None where the level payment is 0 by the division rule (a rate or a
// term of 0) or the rate is not above -1.
class LevelBalance {
  public:
    static std::optional<LevelBalance> of(double amount, double i, double n);
    double after(double k) const;

  private:
    LevelBalance(double amount, double log_growth, double whole, double n)
        : amount_(amount), log_growth_(log_growth), whole_(whole), n_(n) {}
    double amount_;
    double log_growth_;  // ln(1 + i)
    double whole_;       // (1 + i)^-n - 1
    double n_;
};

}  // namespace formulas
