#pragma once

#include <vector>

#include "formulas/drop_in_figures.h"
#include "formulas/loan_terms.h"
#include "formulas/payment_coverage.h"
#include "values/date.h"
#include "values/schedule.h"

// The steps every loan calculation is made of, whether a screen or a
// subcommand asks for it: the payment and its totals, the plain schedule and
// the pre-payment (drop-in) plan. Rates are annual fractions, as PMTAMT takes
// them.
namespace formulas {

// What a level payment over a number of periods adds up to.
struct LoanTotals {
    double total_paid = 0;     // PERIOD_PMT x periods
    double interest_paid = 0;  // total_paid - PV_AMT
};
LoanTotals loan_totals(double PERIOD_PMT, double periods, double PV_AMT);

// The payment of a loan and its totals over the whole term.
struct PaymentFigures {
    double payment = 0;
    LoanTotals totals{};
    PaymentCoverage coverage{};  // of the rows the totals were added from
};
// Over the whole term; a loan whose rows run until it is paid pays what they
// pay. Given `rows`, the loan's plain rows are built into it, once, whatever
// the loan.
PaymentFigures payment_figures(const Loan& loan, values::Schedule* rows = nullptr);

// The balance after k payments of the loan's payment: BAL_LEFT at its
// periodic rate, or the end balance of row k of a loan whose rows run until
// it is paid (0 after its last row).
double balance_after(const Loan& loan, double k);
// The end balance of row k of `rows`, k from 1 (0 after the last row).
double balance_after(const values::Schedule& rows, double k);
PaymentFigures payment_figures(double PV_AMT, double INT_RATE, double TERM);

// The schedule without pre-payments, paying PERIOD_PMT every period.
values::Schedule plain_schedule(double PERIOD_PMT, values::Date first, double PV_AMT, double INT_RATE,
                             double TERM);

// A loan with extra principal payments of DROP_AMT from period START_DROP on,
// for DROP_PER periods.
struct DropInPlan {
    double PV_AMT = 0;
    double INT_RATE = 0;
    double TERM = 0;
    values::Date first{};
    double DROP_AMT = 0;
    double START_DROP = 1;
    double DROP_PER = 0;
    // The loan's other terms (how often it is paid, how its interest is
    // counted, how it is repaid); its amount, rate, term and first date are
    // the fields above.
    Loan terms{};
};

// The plan carried out: the level payment, the schedule with the pre-payments
// cut to its filled rows, what the schedule left of the plan, and the
// comparison with the same loan without them.
struct DropInOutcome {
    double PERIOD_PMT = 0;
    values::Schedule schedule{};
    double DROP_PER_left = 0;  // pre-payment periods the schedule did not reach
    double TOT_DROP = 0;       // total pre-paid
    std::vector<double> extras{};  // each row's pre-payment, by row from the first
    DropInFigures figures{};
    PaymentCoverage coverage{};  // of the loan without the pre-payments
};
DropInOutcome drop_in_plan(const DropInPlan& plan);

// The first day of the month of `today`: the default first payment date (no
// date where today is not known).
values::Date first_of_month(const values::Date& today);

}  // namespace formulas
