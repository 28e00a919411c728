/*
 * Screens a pre-payment plan and compares the loan with and without it. The side without comes
 * from loan_totals over the full term; the side with is read from the finished schedule's row
 * count and last accrued interest.
 */
#include "formulas/drop_in_figures.h"

#include "formulas/loan_steps.h"

namespace formulas {

bool start_within_term(double TERM, double START_DROP) {
    return START_DROP <= TERM;
}

double proposed_drop_periods(double TERM, double START_DROP) {
    // Both ends count: term 360 from payment 13 gives 348.
    return TERM - START_DROP + 1;
}

DropPlan check_drop_plan(double DROP_AMT, double DROP_PER) {
    // Zero is tested before sign, so an amount of -50 over 0 periods is Nothing, not a refusal.
    if (DROP_AMT == 0 || DROP_PER == 0) return DropPlan::Nothing;
    if (DROP_PER < 0) return DropPlan::PeriodsNotPositive;
    if (DROP_AMT < 0) return DropPlan::AmountNotPositive;
    return DropPlan::Apply;
}

DropInFigures compare_drop_in(const values::Schedule& schedule, const DropInRun& run) {
    DropInFigures f;
    const LoanTotals without = loan_totals(run.PERIOD_PMT, run.PB_PER, run.PV_AMT);
    f.total_without = without.total_paid;
    f.interest_without = without.interest_paid;
    f.periods_without = run.PB_PER;
    // Without a row, back() below would have nothing to read; savings and pre-payments stay 0.
    if (schedule.filled() == 0) {
        f.interest_with = f.interest_without;
        f.total_with = f.total_without;
        f.periods_with = f.periods_without;
        return f;
    }
    f.interest_with = schedule.rows().back().accrued;
    f.total_with = run.PV_AMT + f.interest_with;
    f.periods_with = static_cast<double>(schedule.filled());
    f.periods_saved = f.periods_without - f.periods_with;
    f.interest_saved = f.interest_without - f.interest_with;
    f.prepaid = run.TOT_DROP;
    f.prepayments = run.applied;
    return f;
}

}  // namespace formulas
