#pragma once

#include <optional>

// A loan of level payments as the spreadsheets' PMT, PV, RATE and NPER take
// it: `n` payments of `payment` at the rate `i` per period, made at the end
// of each period or, in advance, at its start (the first on the funding
// date, as leases are paid), and a residual owed at the end of the last
// period (a lease's residual, a balloon note's face). Their one equation:
//
//   amount = payment x (1 + i)^t x (1 - (1 + i)^-n) / i + residual x (1 + i)^-n
//
// with t = 1 in advance and 0 otherwise; at i = 0 it is its limit,
// amount = payment x n + residual.
namespace formulas {

struct AnnuityTiming {
    bool in_advance = false;
    double residual = 0;
};

// The payment that repays `amount` (PMT).
double annuity_payment(double amount, double i, double n, AnnuityTiming t = {});

// The amount that the payments repay (PV).
double annuity_amount(double payment, double i, double n, AnnuityTiming t = {});

// The rate per period at which the payments repay `amount` (RATE), 0 or
// above; none when no such rate does (the payments and the residual add up
// to less than the amount) or an argument is out of range.
std::optional<double> annuity_rate(double amount, double payment, double n, AnnuityTiming t = {});

// The number of payments that repays `amount` at `i` (NPER); none when the
// payment never does (it does not cover the interest).
std::optional<double> annuity_periods(double amount, double payment, double i, AnnuityTiming t = {});

}  // namespace formulas
