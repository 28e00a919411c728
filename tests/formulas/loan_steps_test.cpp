/*
 * Checks the steps built on top of the formulas: payment totals, the plain schedule, the plan with
 * prepayments and the first day of a month. Money is mostly compared through cents, as whole
 * numbers, so tiny floating-point residue does not matter, while counts and simple sums are
 * compared exactly. The plans take their inputs in one structure and return the schedule together
 * with the figures drawn from it, so the tests check the two against each other.
 */
#include "formulas/loan_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formulas/amortize.h"
#include "formulas/formulas.h"
#include "support/cents.h"
#include "support/dates.h"

namespace {

using testing_support::cents;
using testing_support::ymd;

TEST(LoanSteps, PaymentFiguresAddUpOverTheTerm) {
    const formulas::PaymentFigures f = formulas::payment_figures(100000, 0.10, 360);
    EXPECT_EQ(cents(f.payment), 87757);
    // The total comes from the unrounded payment: 360 times 877.57 would be only 315,925.20, which
    // is 57 cents less.
    EXPECT_EQ(cents(f.totals.total_paid), 31592577);
    EXPECT_EQ(cents(f.totals.interest_paid), 21592577);
    // A fractional term counts its fraction in the totals.
    const formulas::LoanTotals t = formulas::loan_totals(100, 12.5, 1000);
    EXPECT_EQ(t.total_paid, 1250.0);
    EXPECT_EQ(t.interest_paid, 250.0);
}

TEST(LoanSteps, PlainScheduleIgnoresNoPaymentAndAppliesNoPrepayment) {
    const double pmt = formulas::PMTAMT(12000, 0.12, 12);
    const values::Schedule plain = formulas::plain_schedule(pmt, ymd(2026, 1, 1), 12000, 0.12, 12);
    // Asserted rather than expected, because rows().back() below needs at least one row.
    ASSERT_EQ(plain.filled(), 12u);
    EXPECT_EQ(cents(plain.rows().back().end), 0);
    // The same rows as a schedule built with drop-ins switched off by hand,
    // whatever drop-in fields it carries.
    formulas::ScheduleFields f{pmt, false, 1, 500, 12, 0};
    EXPECT_EQ(plain, formulas::AMORTIZE(f, ymd(2026, 1, 1), 12000, 0.12, 12));
}

TEST(LoanSteps, DropInPlanComparesTheLoanWithAndWithoutPrepayments) {
    const formulas::DropInOutcome o = formulas::drop_in_plan({.PV_AMT = 100000,
                                                              .INT_RATE = 0.10,
                                                              .TERM = 360,
                                                              .first = ymd(2026, 12, 1),
                                                              .DROP_AMT = 100,
                                                              .START_DROP = 1,
                                                              .DROP_PER = 360});
    EXPECT_EQ(cents(o.PERIOD_PMT), 87757);
    ASSERT_EQ(o.schedule.size(), 231u);
    // The schedule holds just the rows used, 231 of a possible 360, with no blank rows after the
    // payoff.
    EXPECT_EQ(o.schedule.filled(), 231u);
    EXPECT_EQ(o.figures.periods_with, 231.0);
    EXPECT_EQ(cents(o.figures.interest_with), 12541735);
    EXPECT_EQ(cents(o.TOT_DROP), 2310000);
    EXPECT_EQ(o.figures.prepayments, 231.0);
    // Prepayments were allowed for 360 periods and 231 were made, so 360 - 231 = 129 remain. At
    // 100 each they total the 23,100.00 above.
    EXPECT_EQ(o.DROP_PER_left, 129.0);
    // Rounded only after subtracting: taking 12541735 from the 21592577 cents of interest on the
    // plain loan would give 9050842, one cent more.
    EXPECT_EQ(cents(o.figures.interest_saved), 9050841);
}

TEST(LoanSteps, DropInPlanStopsPrepayingAfterItsPeriods) {
    const formulas::DropInOutcome o = formulas::drop_in_plan({.PV_AMT = 12000,
                                                              .INT_RATE = 0.12,
                                                              .TERM = 12,
                                                              .first = ymd(2026, 1, 1),
                                                              .DROP_AMT = 100,
                                                              .START_DROP = 3,
                                                              .DROP_PER = 2});
    // The allowance of 2 is used up before the loan ends, and prepaying stops there: two payments
    // of 100 make the 20000 cents below.
    EXPECT_EQ(o.DROP_PER_left, 0.0);
    EXPECT_EQ(o.figures.prepayments, 2.0);
    EXPECT_EQ(cents(o.TOT_DROP), 20000);
    EXPECT_EQ(o.figures.prepaid, o.TOT_DROP);
}

TEST(LoanSteps, FirstOfMonth) {
    EXPECT_EQ(formulas::first_of_month(ymd(2024, 2, 29)), ymd(2024, 2, 1));
    EXPECT_EQ(formulas::first_of_month(ymd(2026, 12, 1)), ymd(2026, 12, 1));
    // An empty date stays empty instead of turning into the first of some month.
    EXPECT_TRUE(formulas::first_of_month(values::Date{}).empty());
}

}  // namespace
