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
//
// With a residual R owed at the end of the term, the payments repay the
// amount less R's present value, and R's own present value is owed beside
// them; paid in advance (the k-th payment at the start of period k), the
// balance after it is that of the payments left a period before they fall
// due, (1 + i) less: after the n-th, R discounted over the last period.
//
// After an odd first period (from a funding date) the payments left after
// the first are level ones of the payment: the balance after k >= 1 is their
// present value, payment x (1 - (1 + i)^-(n - k)) / i, and R's.
class LevelBalance {
  public:
    static std::optional<LevelBalance> of(double amount, double i, double n, double residual = 0,
                                          bool in_advance = false);
    static std::optional<LevelBalance> of_payment(double amount, double payment, double i,
                                                  double n, double residual);
    double after(double k) const;

  private:
    LevelBalance(double amount, double log_growth, double whole, double n, double residual,
                 bool in_advance)
        : amount_(amount),
          log_growth_(log_growth),
          whole_(whole),
          n_(n),
          residual_(residual),
          in_advance_(in_advance) {}
    double amount_;
    double log_growth_;  // ln(1 + i)
    double whole_;       // (1 + i)^-n - 1
    double n_;
    double residual_;
    bool in_advance_;
    double payment_ = 0;  // of_payment's, 0 for the others
};

}  // namespace formulas
