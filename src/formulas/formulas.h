#pragma once

#include <optional>
#include <string>

#include "values/date.h"

// Closed-form loan formulas shared by the calculators. Every function is pure:
// no state, no rounding (values are rounded only where they are shown), and a
// division by zero yields 0 (values::safe_div), which is what gives the
// degenerate arguments their results (a zero rate or a zero term gives a
// payment of 0, a zero rate leaves a balance unreduced, and so on).
//
// Rates are fractions, never percentages. PMTAMT, BAL_LEFT and BALANCE take the
// nominal annual rate and work monthly; PV_VAL and PAY_BACK take the rate per
// period. Terms are counts of periods and may carry a fraction.
namespace formulas {

// Payment per period of an amortizing loan. NEWCOMP, when given, is the number
// of periods per year (12 when absent).
double PMTAMT(double PV_AMT, double INT_RATE, double TERM, std::optional<double> NEWCOMP = {});

// Balance left after PERIOD_PMT payments (a count of payments, not an amount)
// of the monthly payment of the whole loan.
double BAL_LEFT(double PV_AMT, double INT_RATE, double TERM, double PERIOD_PMT);

// The same quantity as BAL_LEFT, written as one expression.
double BALANCE(double PV_AMT, double INT_RATE, double TERM, double PERIOD);

// Present value of TERM payments of PMT_AMT.
double PV_VAL(double PMT_AMT, double INT_RATE, double TERM);

// Number of periods, with its fraction, that payments of PMT repay AMT.
// When the payment does not exceed the first period's interest
// (AMT * INT_RATE >= PMT) the loan is never paid back and the result is
// +infinity (std::numeric_limits<double>::infinity()), never NaN.
// A zero rate with a positive payment gives 0, through the division rule.
double PAY_BACK(double PMT, double INT_RATE, double AMT);

// True when the year of the date has a February 29. The empty date has no
// year and gives false.
bool LEAPYR(const values::Date& date);

// The amount as "99,164.64": thousands separators, rounded to cents, no blanks
// and no currency sign (callers print "$ " before it).
std::string DOLLAR_FMT(double value);

}  // namespace formulas
