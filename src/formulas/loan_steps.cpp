/*
 * Works out a loan's payment, totals, balances and pre-payment plan, by formula where the payments
 * run for the term and from schedule rows where the loan runs until it is paid.
 * Loan::runs_to_payoff decides between the two, and level_payment supplies the payment. The
 * overloads that take bare numbers fill in a Loan and go through the same engine. drop_in_plan may
 * build two schedules, one without the extras and one with them, to compare their costs. Nothing
 * is kept between calls.
 */
#include "formulas/loan_steps.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "formulas/amortize.h"
#include "formulas/formulas.h"
#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "values/divide.h"

namespace formulas {

LoanTotals loan_totals(double PERIOD_PMT, double periods, double PV_AMT) {
    const double total = periods * PERIOD_PMT;
    return {.total_paid = total, .interest_paid = total - PV_AMT};
}

namespace {

// What the rows of a loan of `amount` pay: the amount and their interest.
LoanTotals paid_by_rows(const values::Schedule& s, double amount) {
    // The last row's `accrued` stands for the interest of the whole run; with no filled row there
    // is none to read, so the interest is 0 and the total is the amount alone.
    const double interest = s.filled() ? s.rows().back().accrued : 0;
    return {.total_paid = amount + interest, .interest_paid = interest};
}

}  // namespace

PaymentFigures payment_figures(const Loan& loan, values::Schedule* rows) {
    const double pmt = level_payment(loan);
    values::Schedule own;
    values::Schedule& s = rows ? *rows : own;
    PaymentCoverage coverage;
    // Rows cost a full run, so they are built only when the caller wants them or when the totals
    // must be read from them.
    if (rows || loan.runs_to_payoff()) coverage = plain_schedule_into(s, loan).coverage;
    if (!loan.runs_to_payoff() && loan.residual != 0) {
        // The residual is paid with the rest.
        const double total = pmt * loan.term + loan.residual;
        // Ten payments of 100 and a residual of 50 on a loan of 900 make 1,050 paid, 150 of it
        // interest.
        return {.payment = pmt, .totals = {.total_paid = total, .interest_paid = total - loan.amount}};
    }
    if (!loan.runs_to_payoff())
        return {.payment = pmt, .totals = loan_totals(pmt, loan.term, loan.amount)};
    // Paid off within the term: what the rows pay.
    return {.payment = pmt, .totals = paid_by_rows(s, loan.amount), .coverage = coverage};
}

// The cases go from the cheapest to the dearest: a closed form answers where there is one, and the
// rows are built only when none of them applies.
double balance_after(const Loan& loan, double k) {
    // At 0 % every payment is principal.
    if (loan.rate == 0 && !loan.runs_to_payoff()) return loan.amount - level_payment(loan) * k;
    if (loan.per_year == 12 && loan.compounding == RateCompounding::period &&
        !loan.runs_to_payoff())
        return BAL_LEFT(loan.amount, loan.rate, loan.term, k);
    if (const auto stable = level_balance_of(loan)) return stable->after(k);
    if (!loan.runs_to_payoff()) {
        // BAL_LEFT at the loan's periodic rate.
        const double i = periodic_rate(loan);
        // The amount grows for k periods, less the payments with the growth each has had: at i =
        // 0.01 and k = 2, growth is 1.0201 and the payment counts 2.01 times.
        const double growth = std::pow(1.0 + i, k);
        return loan.amount * growth - level_payment(loan) * values::safe_div(growth - 1.0, i);
    }
    // Before the first payment the whole amount is owed, and there is no row 0 to read.
    if (k <= 0) return loan.amount;
    values::Schedule s;
    plain_schedule_into(s, loan);
    return balance_after(s, k);
}

double balance_after(const values::Schedule& s, double k) {
    const auto rows = s.rows();
    if (k > static_cast<double>(rows.size())) return 0;
    // Row k sits at index k - 1, and a fraction of k is dropped: 3.5 reads the third row. k must
    // be at least 1, or the index falls before the first row.
    return rows[static_cast<std::size_t>(k) - 1].end;
}

PaymentFigures payment_figures(double PV_AMT, double INT_RATE, double TERM) {
    // The terms left at their defaults do not run to payoff, so the totals come from loan_totals
    // and no rows are built.
    return payment_figures(Loan{.amount = PV_AMT, .rate = INT_RATE, .term = TERM});
}

values::Schedule plain_schedule(double PERIOD_PMT, values::Date first, double PV_AMT, double INT_RATE,
                             double TERM) {
    values::Schedule schedule;
    // With the payment set, the rows pay PERIOD_PMT and not a level payment worked out from the
    // other terms.
    plain_schedule_into(
        schedule,
        {.amount = PV_AMT, .rate = INT_RATE, .term = TERM, .first = first, .payment = PERIOD_PMT});
    return schedule;
}

DropInOutcome drop_in_plan(const DropInPlan& plan) {
    Loan loan = plan.terms;
    loan.amount = plan.PV_AMT;
    loan.rate = plan.INT_RATE;
    loan.term = plan.TERM;
    loan.first = plan.first;
    // A payment or extras carried in by `terms` would distort both the level payment and the run
    // without extras, so they are cleared before either is worked out.
    loan.payment.reset();
    loan.extras.clear();
    // A loan that runs until it is paid stands without the extras as its
    // rows pay it.
    std::optional<LoanTotals> without;
    values::Schedule plain;
    DropInOutcome out;
    if (loan.runs_to_payoff()) {
        out.coverage = plain_schedule_into(plain, loan).coverage;
        without = paid_by_rows(plain, loan.amount);
    }
    out.PERIOD_PMT = level_payment(loan);
    // The payment is fixed at the level one, so that the extras shorten the loan and leave the
    // regular payment as it was.
    loan.payment = out.PERIOD_PMT;
    loan.extras = {drop_ins_of({.PERIOD_PMT = out.PERIOD_PMT,
                                .DROPIN = true,
                                .START_DROP = plan.START_DROP,
                                .DROP_AMT = plan.DROP_AMT,
                                .DROP_PER = plan.DROP_PER,
                                .TOT_DROP = 0})};
    ExtraTally tally = plain_schedule_into(out.schedule, loan);
    out.schedule.cut_to_filled();
    // With 12 pre-payments planned and 5 taken, 7 are left, and `applied` below comes back to 5.
    out.DROP_PER_left = plan.DROP_PER - static_cast<double>(tally.taken);
    out.TOT_DROP = tally.total;
    out.extras = std::move(tally.by_row);
    out.figures = compare_drop_in(out.schedule, {.PV_AMT = plan.PV_AMT,
                                                 .PB_PER = plan.TERM,
                                                 .PERIOD_PMT = out.PERIOD_PMT,
                                                 .TOT_DROP = out.TOT_DROP,
                                                 .applied = plan.DROP_PER - out.DROP_PER_left});
    // The comparison's figures without extras give way to those of the plain rows, and both
    // savings are worked out again from them: 300 rows without and 260 with make 40 periods saved.
    if (without && out.schedule.filled() > 0) {
        DropInFigures& f = out.figures;
        f.total_without = without->total_paid;
        f.interest_without = without->interest_paid;
        f.periods_without = static_cast<double>(plain.filled());
        f.periods_saved = f.periods_without - f.periods_with;
        f.interest_saved = f.interest_without - f.interest_with;
    }
    return out;
}

values::Date first_of_month(const values::Date& today) {
    if (today.empty()) return {};
    // Day 1 exists in every month, so the date can be dereferenced unchecked once the empty date
    // has been turned away.
    return *values::Date::from_ymd(today.year(), today.month(), 1);
}

}  // namespace formulas
