/*
 * Computes payments, balances, present values and payback times in closed form, with a leap-year
 * test and the dollar text beside them. The two balance functions first ask LevelBalance for a
 * result and fall back on the textbook formula where it has none. Quotients go through safe_div,
 * so a zero divisor gives 0 instead of an infinity or NaN.
 */
#include "formulas/formulas.h"

#include <cmath>
#include <limits>

#include "formulas/level_balance.h"
#include "values/divide.h"
#include "values/number_format.h"

namespace formulas {

using values::safe_div;

double PMTAMT(double PV_AMT, double INT_RATE, double TERM, std::optional<double> NEWCOMP) {
    const double MNTH_INT = safe_div(INT_RATE, NEWCOMP.value_or(12.0));
    return PV_AMT * safe_div(MNTH_INT, 1.0 - std::pow(MNTH_INT + 1.0, -TERM));
}

double BAL_LEFT(double PV_AMT, double INT_RATE, double TERM, double PERIOD_PMT) {
    const double CONV_RATE = safe_div(INT_RATE, 12.0);
    // Without the cancellation of the closed formula (level_balance.h).
    if (const auto left = LevelBalance::of(PV_AMT, CONV_RATE, TERM)) return left->after(PERIOD_PMT);
    // Reached when LevelBalance has no answer, as for a zero rate or term. At a zero rate growth
    // is 1 and PV_PART is 0, so the whole PV_AMT comes back.
    const double growth = std::pow(1.0 + CONV_RATE, PERIOD_PMT);
    const double PV_PART = safe_div(growth - 1.0, CONV_RATE);
    const double PMT_PART = PMTAMT(PV_AMT, INT_RATE, TERM);
    return PV_AMT * growth - PMT_PART * PV_PART;
}

double BALANCE(double PV_AMT, double INT_RATE, double TERM, double PERIOD) {
    if (const auto left = LevelBalance::of(PV_AMT, safe_div(INT_RATE, 12.0), TERM))
        return left->after(PERIOD);
    return PV_AMT * std::pow(1.0 + safe_div(INT_RATE, 12.0), PERIOD) -
           PMTAMT(PV_AMT, INT_RATE, TERM) *
               safe_div(std::pow(1.0 + safe_div(INT_RATE, 12.0), PERIOD) - 1.0,
                        safe_div(INT_RATE, 12.0));
}

double PV_VAL(double PMT_AMT, double INT_RATE, double TERM) {
    return safe_div(PMT_AMT * (1.0 - std::pow(1.0 + INT_RATE, -TERM)), INT_RATE);
}

double PAY_BACK(double PMT, double INT_RATE, double AMT) {
    // Interest at least as large as the payment: the debt never shrinks and the
    // logarithm below would have no real value.
    if (AMT * INT_RATE >= PMT) return std::numeric_limits<double>::infinity();
    // Solves the present-value formula for the term. For AMT 1000, INT_RATE 0.01 and PMT 20 the
    // first interest is 10, and -ln(0.5) / ln(1.01) gives about 69.66 periods.
    return safe_div(-std::log(1.0 - AMT * safe_div(INT_RATE, PMT)), std::log(1.0 + INT_RATE));
}

bool LEAPYR(const values::Date& date) {
    return !date.empty() && values::Date::is_leap(date.year());
}

std::string DOLLAR_FMT(double value) {
    return values::trim(values::transform(value, "@B 99,999,999,999.99"));
}

}  // namespace formulas
