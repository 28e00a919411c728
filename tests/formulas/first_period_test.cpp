// An odd first period from the funding date, as Regulation Z's Appendix J
// counts it: t whole periods back from the first payment date and the odd
// days before them as a fraction f of a period (/ 30 a month of a period,
// / 15 twice a month, / 14 or / 7); the first row's interest B((1 + fi)(1 +
// i)^t - 1) and the payment that repays the loan with that first period.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "support/dates.h"

namespace {

namespace ch = std::chrono;
using testing_support::ymd;

struct Case {
    values::Date first, funded;
    int per_year;
    long t;
    double odd_days;
};

TEST(FirstPeriod, WholePeriodsAndOddDaysCountedBackFromTheFirstPayment) {
    const Case cases[] = {
        {ymd(2025, 3, 1), ymd(2025, 1, 20), 12, 1, 12},   // back to 02/01, then 12 days
        {ymd(2025, 3, 1), ymd(2025, 2, 1), 12, 1, 0},     // regular
        {ymd(2025, 3, 31), ymd(2025, 1, 15), 12, 2, 16},  // 02/28, 01/31, then 16 days
        {ymd(2025, 6, 30), ymd(2025, 1, 2), 4, 1, 87},    // 03/30, then 01/02 to 03/30
        {ymd(2025, 5, 16), ymd(2025, 4, 20), 26, 1, 12},  // 05/02, then 12 days
        {ymd(2025, 5, 14), ymd(2025, 4, 10), 24, 2, 4},   // 04/29, 04/14, then 4 days
        {ymd(2025, 5, 14), ymd(2025, 5, 14), 12, 0, 0},   // funded on the first payment
    };
    for (const Case& c : cases) {
        const formulas::Loan loan{.amount = 1000,
                                  .rate = 0.1,
                                  .term = 12,
                                  .first = c.first,
                                  .per_year = c.per_year,
                                  .funded = c.funded};
        const formulas::FirstPeriod p = formulas::first_period(loan);
        const double unit = c.per_year == 24   ? 15
                            : c.per_year == 26 ? 14
                                               : 30.0 * (12 / c.per_year);
        EXPECT_EQ(p.whole, c.t) << c.funded.to_string() << " to " << c.first.to_string();
        EXPECT_DOUBLE_EQ(p.fraction, c.odd_days / unit) << c.funded.to_string();
    }
}

TEST(FirstPeriod, PaymentAndRowsRepayTheLoanWithItsFirstPeriod) {
    const Case cases[] = {{ymd(2025, 3, 1), ymd(2025, 1, 20), 12, 1, 12},
                          {ymd(2025, 3, 31), ymd(2025, 1, 15), 12, 2, 16},
                          {ymd(2025, 6, 30), ymd(2025, 1, 2), 4, 1, 87},
                          {ymd(2025, 5, 16), ymd(2025, 4, 20), 26, 1, 12},
                          {ymd(2025, 5, 14), ymd(2025, 5, 14), 12, 0, 0}};
    for (const Case& c : cases) {
        formulas::Loan loan{.amount = 25000,
                            .rate = 0.0899,
                            .term = 48,
                            .first = c.first,
                            .per_year = c.per_year,
                            .funded = c.funded};
        const double unit = c.per_year == 24   ? 15
                            : c.per_year == 26 ? 14
                                               : 30.0 * (12 / c.per_year);
        const double i = 0.0899 / c.per_year, f = c.odd_days / unit;
        double sum = 0;
        for (int k = 0; k < 48; ++k) sum += 1 / ((1 + f * i) * std::pow(1 + i, c.t + k));
        const double pmt = 25000 / sum;
        EXPECT_NEAR(formulas::level_payment(loan), pmt, 1e-9 * pmt) << c.funded.to_string();

        values::Schedule s;
        formulas::plain_schedule_into(s, loan);
        ASSERT_EQ(s.filled(), 48u);
        const double first = 25000 * ((1 + f * i) * std::pow(1 + i, c.t) - 1);
        EXPECT_NEAR(s.rows()[0].interest, first, 1e-9 * 25000) << c.funded.to_string();
        EXPECT_NEAR(s.rows()[1].interest, s.rows()[1].balance * i, 1e-9) << c.funded.to_string();
        EXPECT_NEAR(s.rows().back().end, 0, 1e-6) << c.funded.to_string();

        loan.rounding = formulas::Rounding::cents;
        const formulas::CentsSchedule cents = formulas::cents_schedule(loan);
        EXPECT_EQ(cents.payment, static_cast<formulas::Cents>(std::floor(pmt * 100 + 0.5)));
        EXPECT_EQ(cents.rows[0].interest,
                  static_cast<formulas::Cents>(std::floor(first * 100 + 0.5)));
        formulas::Cents principal = 0;
        for (const formulas::CentsRow& r : cents.rows) principal += r.principal;
        EXPECT_EQ(principal, 2500000);
        EXPECT_EQ(cents.rows.size(), 48u);
        // The last payment is within a few cents of the others.
        EXPECT_NEAR(static_cast<double>(cents.final_payment()), static_cast<double>(cents.payment),
                    50);
    }
}

}  // namespace
