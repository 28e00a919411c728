#include "formulas/loan_solvers.h"

#include <gtest/gtest.h>

#include <cmath>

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
        const auto rate = loan::rate_for_payment(c.amount, pmt, c.term);
        ASSERT_TRUE(rate) << c.amount << " " << c.rate << " " << c.term;
        EXPECT_NEAR(*rate, c.rate, 1e-10 * c.rate) << c.amount << " " << c.rate << " " << c.term;
    }
}

TEST(RateForPayment, NoPositiveRateWhenThePaymentsDoNotExceedTheLoan) {
    EXPECT_FALSE(loan::rate_for_payment(12000, 1000, 12));  // exactly the loan
    EXPECT_FALSE(loan::rate_for_payment(12000, 999.99, 12));
    EXPECT_FALSE(loan::rate_for_payment(0, 100, 12));
    EXPECT_FALSE(loan::rate_for_payment(100, 0, 12));
    EXPECT_FALSE(loan::rate_for_payment(100, 10, 0));
    EXPECT_FALSE(loan::rate_for_payment(100, NAN, 12));
    // A cent more than the loan: a rate just above 0.
    const auto tiny = loan::rate_for_payment(12000, 1000.01, 12);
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
        const auto rate = loan::rate_for_payment(c.amount, c.payment, c.term);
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
    EXPECT_NEAR(loan::amount_for_payment(733.764573879378, 8, 360), 100000, 1e-6);
    EXPECT_NEAR(loan::amount_for_payment(879.158872300, 10, 12), 10000, 1e-6);
    EXPECT_NEAR(loan::amount_for_payment(500, 6, 1), 500 / 1.005, 1e-9);
}

TEST(AnnualPercentageRate, FeesRaiseTheRateOfTheAmountFinanced) {
    const double pmt = loan::PMTAMT(100000, 0.08, 360);
    const auto none = loan::annual_percentage_rate(100000, 0, pmt, 360);
    ASSERT_TRUE(none);
    EXPECT_NEAR(none->apr, 8, 1e-9);
    EXPECT_NEAR(none->finance_charge, 360 * pmt - 100000, 1e-6);

    const auto fees = loan::annual_percentage_rate(100000, 3000, pmt, 360);
    ASSERT_TRUE(fees);
    EXPECT_GT(fees->apr, 8.2);
    EXPECT_LT(fees->apr, 8.4);
    EXPECT_EQ(fees->amount_financed, 97000);
    EXPECT_NEAR(fees->finance_charge, 360 * pmt - 97000, 1e-6);
    // The payment on the amount financed at the APR is the loan's payment.
    EXPECT_NEAR(loan::PMTAMT(97000, fees->apr / 100, 360), pmt, 1e-8);

    EXPECT_FALSE(loan::annual_percentage_rate(100000, 100000, pmt, 360));
    EXPECT_FALSE(loan::annual_percentage_rate(100000, -1, pmt, 360));
    EXPECT_FALSE(loan::annual_percentage_rate(12000, 0, 1000, 12));
}

}  // namespace
