#include "formulas/loan_steps.h"

#include "formulas/amortize.h"
#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"

namespace formulas {

LoanTotals loan_totals(double PERIOD_PMT, double periods, double PV_AMT) {
    const double total = periods * PERIOD_PMT;
    return {.total_paid = total, .interest_paid = total - PV_AMT};
}

PaymentFigures payment_figures(const Loan& loan) {
    const double pmt = level_payment(loan);
    return {.payment = pmt, .totals = loan_totals(pmt, loan.term, loan.amount)};
}

PaymentFigures payment_figures(double PV_AMT, double INT_RATE, double TERM) {
    return payment_figures(Loan{.amount = PV_AMT, .rate = INT_RATE, .term = TERM});
}

values::Schedule plain_schedule(double PERIOD_PMT, values::Date first, double PV_AMT, double INT_RATE,
                             double TERM) {
    values::Schedule schedule;
    plain_schedule_into(
        schedule,
        {.amount = PV_AMT, .rate = INT_RATE, .term = TERM, .first = first, .payment = PERIOD_PMT});
    return schedule;
}

DropInOutcome drop_in_plan(const DropInPlan& plan) {
    ScheduleFields f{.PERIOD_PMT = 0,
                     .DROPIN = true,
                     .START_DROP = plan.START_DROP,
                     .DROP_AMT = plan.DROP_AMT,
                     .DROP_PER = plan.DROP_PER,
                     .TOT_DROP = 0};
    DropInOutcome out;
    out.PERIOD_PMT = f.PERIOD_PMT =
        level_payment({.amount = plan.PV_AMT, .rate = plan.INT_RATE, .term = plan.TERM});
    amortize_into(out.schedule, f, plan.first, plan.PV_AMT, plan.INT_RATE, plan.TERM);
    out.schedule.cut_to_filled();
    out.DROP_PER_left = f.DROP_PER;
    out.TOT_DROP = f.TOT_DROP;
    out.figures = compare_drop_in(out.schedule, {.PV_AMT = plan.PV_AMT,
                                                 .PB_PER = plan.TERM,
                                                 .PERIOD_PMT = out.PERIOD_PMT,
                                                 .TOT_DROP = f.TOT_DROP,
                                                 .applied = plan.DROP_PER - f.DROP_PER});
    return out;
}

values::Date first_of_month(const values::Date& today) {
    if (today.empty()) return {};
    return *values::Date::from_ymd(today.year(), today.month(), 1);
}

}  // namespace formulas
