#include "formulas/formulas.h"

#include <cmath>
#include <limits>

#include "values/divide.h"
#include "values/number_format.h"

namespace formulas {

using values::safe_div;

double PMTAMT(double PV_AMT, double INT_RATE, double TERM, std::optional<double> NEWCOMP) {
    const double MNTH_INT = safe_div(INT_RATE, NEWCOMP.value_or(12.0));
    return PV_AMT * safe_div(MNTH_INT, 1.0 - std::pow(MNTH_INT + 1.0, -TERM));
}

namespace {

// The balance after k payments of the level payment, written as
// A (1 - (1 + i)^-(n - k)) / (1 - (1 + i)^-n): the closed formula with the
// payment put in, which is the present value of the payments left. The closed
// formula takes the difference of two amounts that grow as (1 + i)^k, and at
// high rates over long terms that difference loses every cent; this one has
// no such difference. None where the payment is 0 by the division rule (a
// rate or a term of 0), whose balance the closed formula gives as it stands.
std::optional<double> balance_of_payments_left(double A, double i, double n, double k) {
    if (i == 0 || n == 0 || !(i > -1)) return std::nullopt;
    const double whole = std::expm1(-n * std::log1p(i));
    if (whole == 0) return std::nullopt;
    if (k == 0) return A;
    return A * (std::expm1(-(n - k) * std::log1p(i)) / whole);
}

}  // namespace

double BAL_LEFT(double PV_AMT, double INT_RATE, double TERM, double PERIOD_PMT) {
    const double CONV_RATE = safe_div(INT_RATE, 12.0);
    if (const auto left = balance_of_payments_left(PV_AMT, CONV_RATE, TERM, PERIOD_PMT)) return *left;
    const double growth = std::pow(1.0 + CONV_RATE, PERIOD_PMT);
    const double PV_PART = safe_div(growth - 1.0, CONV_RATE);
    const double PMT_PART = PMTAMT(PV_AMT, INT_RATE, TERM);
    return PV_AMT * growth - PMT_PART * PV_PART;
}

double BALANCE(double PV_AMT, double INT_RATE, double TERM, double PERIOD) {
    if (const auto left = balance_of_payments_left(PV_AMT, safe_div(INT_RATE, 12.0), TERM, PERIOD))
        return *left;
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
    return safe_div(-std::log(1.0 - AMT * safe_div(INT_RATE, PMT)), std::log(1.0 + INT_RATE));
}

bool LEAPYR(const values::Date& date) {
    return !date.empty() && values::Date::is_leap(date.year());
}

std::string DOLLAR_FMT(double value) {
    return values::trim(values::transform(value, "@B 99,999,999,999.99"));
}

}  // namespace formulas
