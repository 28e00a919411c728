/*
 * Checks what extra payments do to a loan: how many rows its schedule keeps, and the interest,
 * totals and periods with and without them. A helper builds the plan from a handful of inputs, and
 * the tests compare its figures with fixed amounts or with the rows of the schedule itself. The
 * last test covers the small rules that propose and accept the inputs before a plan is made.
 */
#include "formulas/drop_in_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formulas/loan_steps.h"
#include "support/cents.h"
#include "support/dates.h"

namespace {

using testing_support::cents;
using testing_support::ymd;
using values::Table;
using values::Schedule;

// Columns of a schedule row, counted from 0.
constexpr std::size_t kBalance = 2, kPrincipal = 3, kEnd = 6;

double num(const Schedule& t, std::size_t row, std::size_t col) {
    return std::get<double>(t.cell(row, col));
}

// A loan with pre-payments as the screen builds it: the schedule with DROPIN
// on, cut to its filled rows, and its figures.
formulas::DropInOutcome build(double amount, double rate, double term, double start, double drop,
                              double periods) {
    // The first payment date is fixed, as the checks here concern amounts and numbers of periods,
    // not dates.
    return formulas::drop_in_plan({.PV_AMT = amount,
                                   .INT_RATE = rate,
                                   .TERM = term,
                                   .first = ymd(2026, 12, 1),
                                   .DROP_AMT = drop,
                                   .START_DROP = start,
                                   .DROP_PER = periods});
}

// The figures hang together: 231 rows with 100 extra make 23,100.00 prepaid, and 360 - 231 leaves
// 129 periods saved.
TEST(DropInFigures, HundredExtraFromTheFirstPeriodOfAThirtyYearLoan) {
    const formulas::DropInOutcome r = build(100000, 0.10, 360, 1, 100, 360);
    EXPECT_EQ(cents(r.PERIOD_PMT), 87757);
    EXPECT_EQ(cents(r.figures.total_without), 31592577);
    EXPECT_EQ(cents(r.figures.interest_without), 21592577);
    EXPECT_EQ(r.figures.periods_without, 360.0);
    ASSERT_EQ(r.schedule.size(), 231u);
    EXPECT_EQ(r.figures.periods_with, 231.0);
    EXPECT_EQ(cents(r.figures.interest_with), 12541735);
    EXPECT_EQ(cents(r.figures.prepaid), 2310000);
    EXPECT_EQ(r.figures.prepayments, 231.0);
    EXPECT_EQ(r.figures.periods_saved, 129.0);
    // One cent less than 21592577 - 12541735: the saving is subtracted unrounded and rounded once,
    // not taken from the two rounded figures.
    EXPECT_EQ(cents(r.figures.interest_saved), 9050841);
    EXPECT_TRUE(r.figures.earlier());
    // The last row pays more than was left.
    EXPECT_EQ(cents(num(r.schedule, 230, kEnd)), -40168);
    // The loan is paid back once whichever way: the total is the amount and the
    // interest, and the pre-payments save in the total what they save in interest.
    EXPECT_EQ(cents(r.figures.total_with), 22541735);
    // The subtraction comes before the rounding here too; rounding both totals first could differ
    // by a cent.
    EXPECT_EQ(cents(r.figures.total_without - r.figures.total_with),
              cents(r.figures.interest_saved));
}

TEST(DropInFigures, PrepaymentsEndingBeforeThePayoffOrStartingLate) {
    struct Case {
        double start, periods;
        std::size_t first_row, last_row;  // rows with a pre-payment, 1-based
    };
    // A run of pre-payments ends at start + periods - 1: 13 for 24 ends at row 36. The third case
    // would reach 360, so the payoff cuts it short and its last row is left as 0.
    for (const Case c : {Case{1, 12, 1, 12}, Case{13, 24, 13, 36}, Case{100, 261, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " for " << c.periods);
        const formulas::DropInOutcome r = build(100000, 0.10, 360, c.start, 1000, c.periods);
        const std::size_t p = r.schedule.size();
        const std::size_t last = c.last_row ? c.last_row : p;  // to the payoff
        for (std::size_t i = 1; i <= p; ++i) {
            // What the row would leave without a pre-payment: its opening balance less its
            // principal.
            const double plain =
                num(r.schedule, i - 1, kBalance) - num(r.schedule, i - 1, kPrincipal);
            const bool dropped = i >= c.first_row && i <= last;
            // Compared exactly, so the extra amount must come off after the principal; another
            // order of subtraction could change the last digits.
            EXPECT_EQ(num(r.schedule, i - 1, kEnd), dropped ? plain - 1000 : plain) << "row " << i;
        }
        // The payoff counts every row, those before the first pre-payment too.
        EXPECT_EQ(r.figures.periods_with, static_cast<double>(p));
        EXPECT_LT(p, 360u);
        // The schedule stops at the first row that clears the loan, which may take the balance
        // below zero.
        EXPECT_LE(num(r.schedule, p - 1, kEnd), 0.0);
        // Both ends count: rows 13 to 36 are 24 pre-payments.
        const double applied = static_cast<double>(last - c.first_row + 1);
        EXPECT_EQ(r.figures.prepayments, applied);
        // The pre-payment in the payoff row counts in full, even where less was owed.
        EXPECT_EQ(r.figures.prepaid, 1000 * applied);
        EXPECT_EQ(r.figures.periods_saved, 360.0 - static_cast<double>(p));
    }
}

TEST(DropInFigures, NoPrepaymentLeavesBothSidesAlike) {
    // A starting period of 0 is never reached; a term below one period has no
    // row at all.
    for (const auto& [term, start] : {std::pair{360.0, 0.0}, std::pair{0.5, 1.0}}) {
        SCOPED_TRACE(term);
        const formulas::DropInOutcome r = build(100000, 0.10, term, start, 100, term - start + 1);
        // The cast drops the fraction: a term of 360 gives 360 rows, 0.5 gives none.
        EXPECT_EQ(r.schedule.size(), static_cast<std::size_t>(term));
        EXPECT_EQ(cents(r.figures.interest_with), cents(r.figures.interest_without));
        EXPECT_EQ(cents(r.figures.total_with), cents(r.figures.total_without));
        // Holds for the half-period term too, so a schedule without rows must not show up as
        // periods saved.
        EXPECT_EQ(r.figures.periods_with, r.figures.periods_without);
        EXPECT_EQ(r.figures.prepaid, 0.0);
        EXPECT_EQ(r.figures.prepayments, 0.0);
        EXPECT_FALSE(r.figures.earlier());
    }
}

TEST(DropInFigures, WorksheetNumbers) {
    // The proposal is term - start + 1, every period from the start to the end of the term: 360
    // from period 1, and 12.5 - 3 + 1 = 10.5 with a fractional term.
    EXPECT_EQ(formulas::proposed_drop_periods(360, 1), 360.0);
    EXPECT_EQ(formulas::proposed_drop_periods(360, 360), 1.0);
    EXPECT_EQ(formulas::proposed_drop_periods(360, 0), 361.0);
    EXPECT_EQ(formulas::proposed_drop_periods(12.5, 3), 10.5);
    EXPECT_TRUE(formulas::start_within_term(360, 360));
    EXPECT_FALSE(formulas::start_within_term(360, 361));
    // The term is not rounded up: 13 lies beyond 12.5.
    EXPECT_FALSE(formulas::start_within_term(12.5, 13));

    using formulas::DropPlan;
    struct Case {
        double amount, periods;
        DropPlan plan;
    };
    // The order of the checks shows where both inputs are off: zero periods mean nothing to do
    // even with -5, and negative periods are reported before a negative amount.
    for (const Case c :
         {Case{100, 360, DropPlan::Apply}, Case{0, 360, DropPlan::Nothing},
          Case{100, 0, DropPlan::Nothing}, Case{-5, 0, DropPlan::Nothing},
          Case{100, -1, DropPlan::PeriodsNotPositive}, Case{-5, -1, DropPlan::PeriodsNotPositive},
          Case{-5, 10, DropPlan::AmountNotPositive}}) {
        EXPECT_EQ(formulas::check_drop_plan(c.amount, c.periods), c.plan)
            << c.amount << " for " << c.periods;
    }
}

}  // namespace
