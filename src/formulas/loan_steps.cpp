#include "formulas/loan_steps.h"

#include "formulas/amortize.h"
#include "formulas/formulas.h"

namespace formulas {

namespace {

// What the schedule builder is handed: the payment and, with a plan, its
// pre-payments.
ScheduleFields schedule_fields(double PERIOD_PMT, const DropInPlan* plan) {
    return {.PERIOD_PMT = PERIOD_PMT,
            .DROPIN = plan != nullptr,
            .START_DROP = plan ? plan->START_DROP : 1,
            .DROP_AMT = plan ? plan->DROP_AMT : 0,
            .DROP_PER = plan ? plan->DROP_PER : 0,
            .TOT_DROP = 0};
}

}  // namespace

LoanTotals loan_totals(double PERIOD_PMT, double periods, double PV_AMT) {
    const double total = periods * PERIOD_PMT;
    return {.total_paid = total, .interest_paid = total - PV_AMT};
}

PaymentFigures payment_figures(double PV_AMT, double INT_RATE, double TERM) {
    const double pmt = PMTAMT(PV_AMT, INT_RATE, TERM);
    return {.payment = pmt, .totals = loan_totals(pmt, TERM, PV_AMT)};
}

values::Schedule plain_schedule(double PERIOD_PMT, values::Date first, double PV_AMT, double INT_RATE,
                             double TERM) {
    ScheduleFields f = schedule_fields(PERIOD_PMT, nullptr);
    return AMORTIZE(f, first, PV_AMT, INT_RATE, TERM);
}

DropInOutcome drop_in_plan(const DropInPlan& plan) {
    DropInOutcome out;
    out.PERIOD_PMT = PMTAMT(plan.PV_AMT, plan.INT_RATE, plan.TERM);
    ScheduleFields f = schedule_fields(out.PERIOD_PMT, &plan);
    out.schedule = AMORTIZE(f, plan.first, plan.PV_AMT, plan.INT_RATE, plan.TERM);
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
