// The plain schedule of level payments at rates and terms where the payment
// less the interest loses every cent in double arithmetic: each row's end
// balance against the payments left discounted one by one in long double (a
// sum of positive terms, nothing to cancel), and the balance after k
// payments against the schedule's row k.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formulas/loan_steps.h"
#include "formulas/schedule_engine.h"
#include "support/dates.h"

namespace {

using testing_support::ymd;

// The balance after each of the n payments: end[k - 1] after payment k.
std::vector<long double> exact_ends(long double amount, long double i, int n) {
    const long double v = 1 / (1 + i);
    std::vector<long double> discount(static_cast<std::size_t>(n) + 1, 0);
    long double d = 1;
    for (int k = 1; k <= n; ++k) discount[static_cast<std::size_t>(k)] = discount[k - 1] + (d *= v);
    const long double payment = amount / discount[static_cast<std::size_t>(n)];
    std::vector<long double> ends;
    for (int k = 1; k <= n; ++k) ends.push_back(payment * discount[static_cast<std::size_t>(n - k)]);
    return ends;
}

struct Extreme {
    double amount, rate;
    int term, per_year;
};

TEST(ExtremeRates, PlainRowsKeepTheBalanceAndEndAtZero) {
    for (const Extreme c : {Extreme{19, 0.9572, 534, 12}, Extreme{99999999, 0.30, 900, 12},
                            Extreme{1000000, 0.9959, 360, 12}, Extreme{5000, 0.50, 900, 12},
                            Extreme{19, 0.9572, 2000, 52}}) {
        const formulas::Loan loan{.amount = c.amount,
                                  .rate = c.rate,
                                  .term = static_cast<double>(c.term),
                                  .first = ymd(2027, 1, 1),
                                  .per_year = c.per_year};
        values::Schedule s;
        formulas::plain_schedule_into(s, loan);
        ASSERT_EQ(s.filled(), static_cast<std::size_t>(c.term)) << c.amount << " " << c.rate;
        const std::vector<long double> ends =
            exact_ends(c.amount, static_cast<long double>(c.rate) / c.per_year, c.term);
        const double payment = formulas::level_payment(loan);
        for (const values::ScheduleRow& r : s.rows()) {
            const auto k = static_cast<std::size_t>(r.number);
            ASSERT_NEAR(r.end, static_cast<double>(ends[k - 1]), 1e-4)
                << c.amount << " at " << c.rate << ", row " << k;
            ASSERT_NEAR(r.principal + r.interest, payment, 1e-4 + payment * 1e-12);
            // What the balance after k payments says is the row's own figure.
            ASSERT_EQ(formulas::balance_after(loan, static_cast<double>(k)), r.end) << k;
        }
        // The interest paid is the payments less the amount.
        EXPECT_NEAR(s.rows().back().accrued, payment * c.term - c.amount, 0.005) << c.amount;
    }
}

// Where double keeps its cents, the rows are the payment less the interest
// row by row, as they always were: digit for digit.
TEST(ExtremeRates, OrdinaryRowsAreThePaymentLessTheInterest) {
    const formulas::Loan loan{.amount = 100000, .rate = 0.08, .term = 360};
    values::Schedule s;
    formulas::plain_schedule_into(s, loan);
    const double payment = formulas::level_payment(loan);
    double balance = 100000;
    for (const values::ScheduleRow& r : s.rows()) {
        const double interest = 0.08 / 12 * balance;
        ASSERT_EQ(r.interest, interest);
        ASSERT_EQ(r.end, balance - (payment - interest)) << r.number;
        balance = r.end;
    }
    EXPECT_EQ(s.filled(), 360u);
}

}  // namespace
