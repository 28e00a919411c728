/*
 * Solves one annuity equation for the payment, the amount, the rate or the number of periods.
 * Three of these come from closed forms; the rate is searched for as the root of excess, the same
 * function that yields the amount when called with amount 0. The work is done in long double and
 * narrowed to double on return.
 */
#include "formulas/annuity.h"

#include <cmath>

#include "formulas/falling_root.h"

namespace formulas {

namespace {

// (1 - (1 + i)^-n) / i, kept exact as i goes to 0 (n at 0).
long double annuity_factor(long double i, long double n) {
    if (i == 0) return n;
    // expm1 and log1p avoid subtracting nearly equal numbers, which would lose the digits of a
    // small i.
    return -std::expm1(-n * std::log1p(i)) / i;
}

long double discount(long double i, long double n) { return std::exp(-n * std::log1p(i)); }

// amount less what the payments repay: falls as the rate grows.
long double excess(long double amount, long double payment, long double i, long double n,
                   AnnuityTiming t) {
    const long double advance = t.in_advance ? 1 + i : 1;
    return payment * advance * annuity_factor(i, n) + t.residual * discount(i, n) - amount;
}

}  // namespace

double annuity_payment(double amount, double i, double n, AnnuityTiming t) {
    const long double li = i, ln = n;
    const long double advance = t.in_advance ? 1 + li : 1;
    const long double factor = annuity_factor(li, ln) * advance;
    // With n at 0 the factor is 0, and there is nothing to divide by.
    if (factor == 0) return 0;
    return static_cast<double>((amount - t.residual * discount(li, ln)) / factor);
}

double annuity_amount(double payment, double i, double n, AnnuityTiming t) {
    return static_cast<double>(excess(0, payment, i, n, t));
}

std::optional<double> annuity_rate(double amount, double payment, double n, AnnuityTiming t) {
    // The negated form also turns away NaN arguments.
    if (!(amount > 0 && payment >= 0 && n > 0 && t.residual >= 0)) return std::nullopt;
    // At rate 0 this is payments plus residual less the amount: 12 payments of 100 against 1000
    // leave 200, so the search goes on; against 1300 they leave -100 and the answer is none.
    const long double at_zero = excess(amount, payment, 0, n, t);
    if (at_zero == 0) return 0.0;
    if (at_zero < 0) return std::nullopt;
    const auto i = falling_root(
        [&](long double rate) { return excess(amount, payment, rate, n, t); }, 1e9L);
    if (!i) return std::nullopt;
    return static_cast<double>(*i);
}

std::optional<double> annuity_periods(double amount, double payment, double i, AnnuityTiming t) {
    if (!(payment > 0)) return std::nullopt;
    const long double li = i;
    const long double p = payment * (t.in_advance ? 1 + li : 1);
    if (li == 0) return static_cast<double>((amount - t.residual) / p);
    // amount = q (1 - v^n) + residual v^n with q = p / i: v^n = (amount - q) / (residual - q).
    const long double q = p / li;
    const long double ratio = (amount - q) / (t.residual - q);
    // With no residual, a payment of 100 at 0.01 gives q = 10000; an amount of 10000 or more then
    // leaves no positive ratio to take a logarithm of.
    if (!(ratio > 0)) return std::nullopt;
    return static_cast<double>(-std::log(ratio) / std::log1p(li));
}

}  // namespace formulas
