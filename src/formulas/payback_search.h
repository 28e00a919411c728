#pragma once

#include <functional>
#include <string>

namespace formulas {

// The search gives up at this term: no shorter term was paid back.
constexpr int kPaybackLimit = 660;
// A payback of this many periods or more is too long to trust: the payment is
// too low for an accurate term, and these two warnings stand in its place.
constexpr int kLongPayback = 600;
inline constexpr const char* kLongPaybackWarning =
    "Loan Payback in Excess of 600 periods (50 Years)";
inline constexpr const char* kLowPaymentWarning =
    "Periodic Payments Too Low for Accurate Payback Term";
// The search reports its progress every this many terms.
constexpr int kPaybackProgressStep = 50;

// The shortest whole term, in monthly periods, whose level payment
// (PMTAMT(amount, rate, term)) does not exceed `payment`; kPaybackLimit when no
// term below it does (kPaybackLimit itself is not tested). `rate` is the annual
// rate as a fraction. The terms are tried one by one from 1 up; `progress` is
// called with the next term to try whenever it reaches a multiple of
// kPaybackProgressStep, so at most 13 times (50, 100, ..., 650).
int payback_search(double amount, double rate, double payment,
                   const std::function<void(int term)>& progress = {});

// The same for the loan `loan` (its term not read): the shortest whole term
// whose level payment (level_payment of the engine) does not exceed `payment`.
// The limits are the same years of the loan's payments: 55 and 50 years
// (payback_limit and long_payback of its payments a year).
struct Loan;
int payback_search(Loan loan, double payment, const std::function<void(int term)>& progress = {});

// kPaybackLimit and kLongPayback for `per_year` payments a year.
int payback_limit(int per_year);
int long_payback(int per_year);

// kLongPaybackWarning for `per_year` payments a year: the periods of 50 years.
std::string long_payback_warning(int per_year);

}  // namespace formulas
