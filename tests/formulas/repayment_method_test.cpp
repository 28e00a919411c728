// Repayment methods against their definitions: equal principal (amount /
// term a row, in cents half up with the last row taking the rest, and the
// row's interest on top), interest alone for the first K payments and then
// the level payment over the payments left, and a balloon: the level payment
// of the whole term with the balance due with payment K.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "support/dates.h"

namespace {

using formulas::Cents;
using formulas::Method;
using testing_support::ymd;

// Integer division drops the fraction, and the doubled remainder decides the extra cent: 10 over 4
// leaves 2, and 2 x 2 reaches 4, so 2 becomes 3. It needs a num of at least zero and a den above
// it.
Cents half_up(Cents num, Cents den) {
    return num / den + (2 * (num % den) >= den ? 1 : 0);
}

// The level payment at bp / 120000 a month, half up, in long double.
Cents level(Cents amount, std::int64_t bp, long n) {
    // The rate must be above zero, or the formula divides zero by zero; the draws below start at
    // 1. The amount stays in cents, so the result is in cents too.
    const long double i = static_cast<long double>(bp) / 120000.0L;
    return static_cast<Cents>(
        std::floor(amount * i / (1.0L - std::pow(1.0L + i, -static_cast<long double>(n))) + 0.5L));
}

formulas::Loan cents_loan(Cents amount, std::int64_t bp, int term) {
    return {.amount = formulas::in_units(amount),
            .rate = static_cast<double>(bp) / 10000.0,
            .term = static_cast<double>(term),
            .first = ymd(2025, 5, 1),
            .rounding = formulas::Rounding::cents};
}

TEST(RepaymentMethod, OracleOfEachMethodInCents) {
    // A fixed seed repeats the same loans on each run, so the k in a failure message finds its
    // loan again.
    std::mt19937 gen(4);
    for (int k = 0; k < 300; ++k) {
        const Cents a = std::uniform_int_distribution<Cents>(100, 99999999)(gen) * 100 +
                        std::uniform_int_distribution<Cents>(0, 99)(gen);
        const std::int64_t bp = std::uniform_int_distribution<std::int64_t>(1, 9959)(gen);
        const int n = std::uniform_int_distribution<int>(2, 900)(gen);
        // K stays below n, so an interest-only loan has at least one level payment left and a
        // balloon comes before the term's end.
        const long K = std::uniform_int_distribution<long>(1, n - 1)(gen);
        formulas::Loan loan = cents_loan(a, bp, n);
        const int which = k % 3;
        if (which == 0) loan.method = Method::equal_principal;
        if (which == 1) loan.interest_only = K;
        if (which == 2) loan.balloon = K;
        const formulas::CentsSchedule s = formulas::cents_schedule(loan);

        // Row by row from the definitions.
        const Cents part = half_up(a, n);
        // Equal principal doesn't use this value.
        const Cents after = level(a, bp, which == 1 ? n - K : n);
        const std::size_t rows =
            which == 2 ? static_cast<std::size_t>(K) : static_cast<std::size_t>(n);
        Cents balance = a, principal = 0;
        std::size_t i = 0;
        // A part rounded up can pay the loan off before row n: 104.00 over 900 repays 0.12 a row,
        // 866 rows make 103.92, and row 867 takes the last 0.08.
        for (; i < rows && balance > 0; ++i) {
            const formulas::CentsRow& r = s.rows.at(i);
            ASSERT_EQ(r.balance, balance) << k << " row " << i + 1;
            const Cents interest = half_up(balance * bp, 120000);
            ASSERT_EQ(r.interest, interest) << k << " row " << i + 1;
            const bool last = i + 1 == rows;
            Cents p;
            if (which == 1 && static_cast<long>(i) < K) {
                p = 0;
            } else if (which == 0) {
                p = last || balance <= part ? balance : part;
            } else {
                // At a high rate the payment can round to the interest alone. For 100.00 at 96 %
                // over 900, both are 8.00, so each row repays nothing until the last takes the
                // whole 100.00.
                p = last || balance + interest <= after ? balance : after - interest;
            }
            ASSERT_EQ(r.principal, p) << k << " row " << i + 1;
            ASSERT_EQ(r.paid, p + interest) << k << " row " << i + 1;
            balance -= p;
            principal += p;
        }
        // The loop checks only the rows it expects; this also catches rows the schedule adds after
        // the payoff.
        EXPECT_EQ(s.rows.size(), i) << k;
        EXPECT_EQ(principal, a) << k;
        EXPECT_EQ(balance, 0) << k;
    }
}

TEST(RepaymentMethod, PlainRowsFollowTheSameSteps) {
    formulas::Loan loan{
        .amount = 90000, .rate = 0.05, .term = 36, .method = Method::equal_principal};
    values::Schedule s;
    formulas::plain_schedule_into(s, loan);
    ASSERT_EQ(s.filled(), 36u);
    for (const values::ScheduleRow& r : s.rows()) {
        // The last row is held to its own balance, because it clears whatever the earlier rows
        // left.
        EXPECT_NEAR(r.principal, r.number == 36 ? r.balance : 2500, 1e-9);
        EXPECT_NEAR(r.interest, r.balance * 0.05 / 12, 1e-9);
    }
    EXPECT_EQ(s.rows().back().end, 0);

    loan = {.amount = 90000, .rate = 0.05, .term = 36, .interest_only = 12};
    formulas::plain_schedule_into(s, loan);
    const double i = 0.05 / 12, pmt = 90000 * i / (1 - std::pow(1 + i, -24));
    EXPECT_NEAR(formulas::level_payment(loan), pmt, 1e-9 * pmt);
    // Row 12 is the last to pay interest alone, so the balance must still be exactly the amount
    // borrowed.
    EXPECT_EQ(s.rows()[11].end, 90000);
    EXPECT_NEAR(s.rows()[12].principal + s.rows()[12].interest, pmt, 1e-9 * pmt);
    const formulas::PaymentFigures fig = formulas::payment_figures(loan);
    // Interest is all that was paid less the amount: 12 payments of 375 (90,000 x 0.05 / 12), then
    // 24 level ones.
    EXPECT_NEAR(fig.totals.interest_paid, 12 * 375 + 24 * pmt - 90000, 1e-6);

    loan = {.amount = 90000, .rate = 0.05, .term = 360, .balloon = 60};
    formulas::plain_schedule_into(s, loan);
    ASSERT_EQ(s.filled(), 60u);
    // Payment 60 repays all that is still owed after 59 level payments of the 360-month loan.
    EXPECT_NEAR(s.rows().back().principal, formulas::BAL_LEFT(90000, 0.05, 360, 59), 1e-6);
    EXPECT_EQ(s.rows().back().end, 0);
}

}  // namespace
