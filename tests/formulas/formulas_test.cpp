/*
 * Holds the loan formulas to known figures, to fixed results at their edges and to one another.
 * Quoted figures travel as text into expect_digits, which takes its tolerance from the decimals
 * written, while amounts in cents are compared as the strings DOLLAR_FMT returns. Several checks
 * set one formula against another: PAY_BACK recovers the term that PMTAMT was given, and BALANCE
 * has to match BAL_LEFT. The tests share no state, so their order does not matter.
 */
#include "formulas/formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// `shown` is a figure as quoted to a number of decimals ("733.764573879378");
// the value must agree with it to within one unit of its last decimal.
void expect_digits(double value, const std::string& shown) {
    const auto dot = shown.find('.');
    // "733.764573879378" has 16 characters with the dot at index 3, so 16 - 3 - 1 = 12 decimals
    // and a tolerance of 1e-12. A figure without a dot is held to within 1.
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(shown.size() - dot - 1);
    EXPECT_NEAR(value, std::strtod(shown.c_str(), nullptr), std::pow(10.0, -decimals))
        << "expected " << shown;
}

struct Figure {
    const char* what;
    // Called inside the loop rather than while the table is built, so the trace naming the figure
    // is already in place.
    std::function<double()> compute;
    const char* shown;
};

TEST(LoanFormulas, ReproducesTheQuotedFigures) {
    // PMTAMT, BAL_LEFT and BALANCE take a yearly rate, while PV_VAL and PAY_BACK take the rate of
    // one period, hence 0.08 / 12 in their rows.
    const std::vector<Figure> figures = {
        {"PMTAMT 100000 8% 360", [] { return formulas::PMTAMT(100000, 0.08, 360); },
         "733.764573879378"},
        {"PMTAMT 10000 10% 12", [] { return formulas::PMTAMT(10000, 0.10, 12); }, "879.158872300"},
        {"PMTAMT fractional term", [] { return formulas::PMTAMT(100000, 0.08, 360.5); },
         "733.519709337"},
        {"PMTAMT quarterly", [] { return formulas::PMTAMT(10000, 0.10, 4, 4.0); },
         "2658.178777171"},
        {"BAL_LEFT after 12", [] { return formulas::BAL_LEFT(100000, 0.08, 360, 12); },
         "99164.636019029"},
        {"BALANCE after 12", [] { return formulas::BALANCE(100000, 0.08, 360, 12); },
         "99164.636019029"},
        {"PV_VAL", [] { return formulas::PV_VAL(733.764573879378, 0.08 / 12, 360); },
         "100000.000000"},
        {"PAY_BACK", [] { return formulas::PAY_BACK(733.764573879378, 0.08 / 12, 100000); },
         "360.000000"},
        {"PAY_BACK not rounded up", [] { return formulas::PAY_BACK(1000, 0.01, 10000); },
         "10.588644459"},
        {"PAY_BACK of a fractional-term payment",
         [] {
             // Feeds the unrounded payment straight back, so the half period has to survive the
             // round trip: 360.5 in, 360.5 out.
             return formulas::PAY_BACK(formulas::PMTAMT(100000, 0.08, 360.5), 0.08 / 12, 100000);
         },
         "360.500000"},
    };
    for (const auto& f : figures) {
        // A failure inside expect_digits is reported at the helper's own line; the trace tells
        // which row caused it.
        SCOPED_TRACE(f.what);
        expect_digits(f.compute(), f.shown);
    }
}

TEST(LoanFormulas, PaymentShowsInCents) {
    EXPECT_EQ(formulas::DOLLAR_FMT(formulas::PMTAMT(100000, 0.08, 360)), "733.76");
    EXPECT_EQ(formulas::DOLLAR_FMT(formulas::BAL_LEFT(100000, 0.08, 360, 12)), "99,164.64");
}

TEST(LoanFormulas, TwelvePeriodsPerYearIsTheDefault) {
    for (double term : {1.0, 12.0, 360.0, 360.5}) {
        // Exact equality, not a tolerance: leaving the argument out must give the very same double
        // as passing 12.0.
        EXPECT_EQ(formulas::PMTAMT(100000, 0.08, term, 12.0), formulas::PMTAMT(100000, 0.08, term))
            << term;
    }
}

TEST(LoanFormulas, DivisionByZeroGivesTheDegenerateResults) {
    struct Case {
        const char* what;
        double got;
        double want;
    };
    const Case cases[] = {
        {"PMTAMT term 0", formulas::PMTAMT(100000, 0.08, 0), 0.0},
        {"PMTAMT NEWCOMP 0", formulas::PMTAMT(100000, 0.08, 360, 0.0), 0.0},
        {"PMTAMT rate 0", formulas::PMTAMT(100000, 0.0, 360), 0.0},
        {"BAL_LEFT rate 0", formulas::BAL_LEFT(100000, 0.0, 360, 12), 100000.0},
        {"BALANCE rate 0", formulas::BALANCE(100000, 0.0, 360, 12), 100000.0},
        {"PV_VAL rate 0", formulas::PV_VAL(733.76, 0.0, 360), 0.0},
        {"PAY_BACK rate 0", formulas::PAY_BACK(733.76, 0.0, 100000), 0.0},
    };
    for (const auto& c : cases) {
        // Exact comparison also catches a NaN from 0 / 0, since NaN equals nothing. The balances
        // fall back to the whole amount, the other formulas to 0.
        EXPECT_EQ(c.got, c.want) << c.what;
    }
}

TEST(LoanFormulas, BalanceAcrossThePaymentsMade) {
    EXPECT_EQ(formulas::BAL_LEFT(100000, 0.08, 360, 0), 100000.0);
    EXPECT_NEAR(formulas::BAL_LEFT(100000, 0.08, 360, 360), 0.0, 1e-6);
    // One payment past the payoff is not clamped at 0: the balance goes negative by about a
    // payment, 733.76 here, hence the bound of -700.
    EXPECT_LT(formulas::BAL_LEFT(100000, 0.08, 360, 361), -700.0);
    // The two spellings of the balance agree everywhere, fractional counts included.
    for (double k : {0.0, 1.0, 12.0, 100.5, 359.0, 360.0, 400.0}) {
        EXPECT_DOUBLE_EQ(formulas::BALANCE(250000, 0.065, 240.25, k),
                         formulas::BAL_LEFT(250000, 0.065, 240.25, k))
            << k;
    }
}

TEST(LoanFormulas, BalanceKeepsItsCentsAtExtremeRates) {
    // The payments left, discounted one by one in long double: a sum of
    // positive terms with nothing to cancel.
    struct Case { double amount, rate; int term, paid; };
    for (const Case c : {Case{19, 0.9572, 534, 503}, Case{99999999, 0.9999, 900, 899},
                         Case{100000, 0.08, 360, 12}, Case{5000, 0.25, 900, 450}}) {
        const long double i = c.rate / 12.0L;
        const long double v = 1 / (1 + i);
        long double annuity = 0, d = 1;
        // d is multiplied before it is added, so the first payment is discounted by one whole
        // period and the last by c.term periods.
        for (int k = 0; k < c.term; ++k) annuity += (d *= v);
        const long double pmt = c.amount / annuity;
        long double left = 0;
        // The discount starts again from the present, as the payments left are valued at the date
        // of the last one made. For 534 and 503 that leaves 31 terms to sum.
        d = 1;
        for (int k = 0; k < c.term - c.paid; ++k) left += pmt * (d *= v);
        EXPECT_EQ(formulas::DOLLAR_FMT(formulas::BAL_LEFT(c.amount, c.rate, c.term, c.paid)),
                  formulas::DOLLAR_FMT(static_cast<double>(left)))
            << c.amount << " " << c.rate << " " << c.term << " " << c.paid;
        EXPECT_EQ(formulas::BALANCE(c.amount, c.rate, c.term, c.paid),
                  formulas::BAL_LEFT(c.amount, c.rate, c.term, c.paid));
    }
    EXPECT_EQ(formulas::DOLLAR_FMT(formulas::BAL_LEFT(19, 0.9572, 534, 503)), "17.24");
}

TEST(LoanFormulas, PaybackIsInfiniteWhenThePaymentDoesNotCoverTheInterest) {
    const double inf = std::numeric_limits<double>::infinity();
    // The first period's interest on 100000 at 1 % is 1000.
    EXPECT_EQ(formulas::PAY_BACK(999.99, 0.01, 100000), inf);
    EXPECT_EQ(formulas::PAY_BACK(1000, 0.01, 100000), inf);
    EXPECT_EQ(formulas::PAY_BACK(0, 0.01, 100000), inf);
    EXPECT_EQ(formulas::PAY_BACK(-50, 0.01, 100000), inf);
    // Just above the interest it is long but finite.
    const double n = formulas::PAY_BACK(1000.01, 0.01, 100000);
    // The count is ln(1000.01 / 0.01) / ln(1.01), about 1157 periods, because only one cent of the
    // first payment goes to principal.
    EXPECT_TRUE(std::isfinite(n));
    EXPECT_GT(n, 1000.0);
}

TEST(LoanFormulas, LeapYearLooksOnlyAtTheYear) {
    struct Case {
        int year;
        unsigned month, day;
        bool leap;
    };
    // The century years matter most: 1900 and 2100 divide by 100 but not by 400 and are common
    // years, while 2000 and 2400 are leap years.
    const Case cases[] = {
        {1900, 1, 1, false},  {1900, 2, 28, false}, {1900, 12, 31, false}, {2023, 2, 28, false},
        {2023, 7, 15, false}, {2000, 1, 1, true},   {2000, 2, 29, true},   {2000, 12, 31, true},
        {2024, 1, 31, true},  {2024, 11, 30, true}, {2100, 6, 1, false},   {2400, 6, 1, true},
    };
    for (const auto& c : cases) {
        // The result of from_ymd is dereferenced unchecked, so a row added here must hold a real
        // calendar date.
        EXPECT_EQ(formulas::LEAPYR(*values::Date::from_ymd(c.year, c.month, c.day)), c.leap)
            << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_FALSE(formulas::LEAPYR(values::Date{}));
}

TEST(LoanFormulas, DollarFormatHasNoBlanksAndNoSign) {
    EXPECT_EQ(formulas::DOLLAR_FMT(1234.5), "1,234.50");
    EXPECT_EQ(formulas::DOLLAR_FMT(99164.636019029), "99,164.64");
    EXPECT_EQ(formulas::DOLLAR_FMT(12345678901.234), "12,345,678,901.23");
    // The double nearest 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67. The expected 2.68 requires rounding the decimal figure half up.
    EXPECT_EQ(formulas::DOLLAR_FMT(2.675), "2.68");
}

}  // namespace
