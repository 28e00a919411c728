#include "formulas/apr.h"
#include "formulas/loan_solvers.h"
#include "values/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formulas/formulas.h"

namespace {

// The level payment computed so that it keeps its digits at tiny rates, where
// PMTAMT's 1 + r already rounds the rate to a few digits.
double exact_payment(double amount, double annual_percent, double term) {
    const double r = annual_percent / 1200;
    return amount * r / -std::expm1(-term * std::log1p(r));
}

// The rate solved from the payment PMTAMT gives is the rate it was given,
// across small and large rates, short, long and fractional terms.
TEST(RateForPayment, InvertsThePayment) {
    struct Case {
        double amount, rate, term;
    } cases[] = {{100000, 8, 360},    {10000, 10, 12},  {1, 0.01, 900},    {99999999, 99.59, 900},
                 {250000, 3.25, 180}, {5000, 0.5, 1},   {100000, 8, 360.5}, {1200, 24, 2}};
    for (const Case& c : cases) {
        const double pmt = exact_payment(c.amount, c.rate, c.term);
        const auto rate = formulas::rate_for_payment(c.amount, pmt, c.term);
        ASSERT_TRUE(rate) << c.amount << " " << c.rate << " " << c.term;
        EXPECT_NEAR(*rate, c.rate, 1e-10 * c.rate) << c.amount << " " << c.rate << " " << c.term;
    }
}

TEST(RateForPayment, NoRateWhenThePaymentsFallShortOfTheLoan) {
    EXPECT_EQ(formulas::rate_for_payment(12000, 1000, 12), 0.0);  // exactly the loan: 0 %
    EXPECT_FALSE(formulas::rate_for_payment(12000, 999.99, 12));
    EXPECT_FALSE(formulas::rate_for_payment(0, 100, 12));
    EXPECT_FALSE(formulas::rate_for_payment(100, 0, 12));
    EXPECT_FALSE(formulas::rate_for_payment(100, 10, 0));
    EXPECT_FALSE(formulas::rate_for_payment(100, NAN, 12));
    // A cent more than the loan: a rate just above 0.
    const auto tiny = formulas::rate_for_payment(12000, 1000.01, 12);
    ASSERT_TRUE(tiny);
    EXPECT_GT(*tiny, 0);
    EXPECT_LT(*tiny, 0.002);
}

// At the edges of what the command line takes the rate is still the one at
// which the payments are worth the loan.
TEST(RateForPayment, EdgesOfTheInputs) {
    struct Case {
        double amount, payment, term;
    } cases[] = {{1, 99999999.99, 0.01},  {99999999, 0.01, 900}, {99999999, 99999999.99, 900},
                 {1, 0.01, 900},          {99999999, 111111.12, 900}, {1, 1.01, 1}};
    for (const Case& c : cases) {
        const auto rate = formulas::rate_for_payment(c.amount, c.payment, c.term);
        if (c.payment * c.term <= c.amount) {
            EXPECT_FALSE(rate) << c.amount << " " << c.payment << " " << c.term;
            continue;
        }
        ASSERT_TRUE(rate) << c.amount << " " << c.payment << " " << c.term;
        ASSERT_TRUE(std::isfinite(*rate));
        const double r = *rate / 1200;
        const double worth = c.payment * -std::expm1(-c.term * std::log1p(r)) / r;
        EXPECT_NEAR(worth, c.amount, 1e-9 * c.amount) << c.amount << " " << c.payment << " " << c.term;
    }
}

TEST(AmountForPayment, IsThePresentValue) {
    EXPECT_NEAR(formulas::amount_for_payment(733.764573879378, 8, 360), 100000, 1e-6);
    EXPECT_NEAR(formulas::amount_for_payment(879.158872300, 10, 12), 10000, 1e-6);
    EXPECT_NEAR(formulas::amount_for_payment(500, 6, 1), 500 / 1.005, 1e-9);
}

TEST(AmountForPayment, KeepsTheCentsOfTheLargestAmounts) {
    // The present value summed payment by payment in long double, with pow in
    // place of expm1: no cancellation worth a cent at these sizes.
    struct Case { double pmt, rate; int term; };
    for (const Case c : {Case{99999999.99, 0.01, 900}, Case{99999999.99, 0.01, 1},
                         Case{12345678.91, 0.07, 600}, Case{99999999.99, 99.99, 900}}) {
        const long double v = 1 / (1 + static_cast<long double>(c.rate) / 1200);
        long double sum = 0, d = 1;
        for (int k = 0; k < c.term; ++k) sum += c.pmt * (d *= v);
        EXPECT_EQ(values::trim(values::transform(
                      formulas::amount_for_payment(c.pmt, c.rate, c.term), "999,999,999,999.99")),
                  values::trim(values::transform(static_cast<double>(sum), "999,999,999,999.99")))
            << c.pmt << " " << c.rate << " " << c.term;
    }
}

TEST(AprOfPayments, IsTheNoteRateOfUnroundedLevelPayments) {
    struct Case { double amount, rate; int term; };
    for (const Case c : {Case{392898, 0.03, 9}, Case{100000, 8, 360}, Case{1000, 999, 12},
                         Case{5000, 12, 1}, Case{250000, 0.01, 900}}) {
        const std::vector<double> paid(static_cast<std::size_t>(c.term),
                                       exact_payment(c.amount, c.rate, c.term));
        const auto apr = formulas::apr_of_payments(c.amount, paid);
        ASSERT_TRUE(apr) << c.amount;
        EXPECT_NEAR(*apr, c.rate, 1e-11 * c.rate) << c.amount << " " << c.rate << " " << c.term;
    }
}

TEST(AprOfPayments, CountsTheUnitPeriodsBeforeEachPayment) {
    // One payment a year after funding at 10 % a year; half a period more:
    // (1 + i/2)(1 + i) = 1.1; two payments, the first at the funding.
    const std::vector<double> one{1100};
    EXPECT_NEAR(*formulas::apr_of_payments(1000, one, {.per_year = 1}), 10, 1e-12);
    EXPECT_NEAR(*formulas::apr_of_payments(1000, one, {.per_year = 1, .whole = 1, .fraction = 0.5}),
                (std::sqrt(2.45) - 1.5) * 100, 1e-12);
    const std::vector<double> advance{500, 525};
    EXPECT_NEAR(*formulas::apr_of_payments(1000, advance, {.per_year = 1, .whole = 0}), 5, 1e-12);
}

TEST(AprOfPayments, RefusesPaymentsThatRepayNothing) {
    const std::vector<double> even(12, 1000.0);
    EXPECT_FALSE(formulas::apr_of_payments(12000, even));
    EXPECT_FALSE(formulas::apr_of_payments(0, even));
    EXPECT_FALSE(formulas::apr_of_payments(1000, std::vector<double>{}));
    EXPECT_FALSE(formulas::apr_of_payments(1000, std::vector<double>{2000, NAN}));
}

}  // namespace
