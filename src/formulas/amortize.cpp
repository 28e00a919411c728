/*
 * Runs the schedule engine for a caller whose loan state lives in a ScheduleFields: the drop-in
 * fields become engine extras beforehand, and the engine's tally is written back afterwards. A
 * second call with the same fields therefore starts from the reduced DROP_PER.
 */
#include "formulas/amortize.h"

#include <cmath>

#include "formulas/loan_terms.h"

namespace formulas {

ExtraPayments drop_ins_of(const ScheduleFields& f) {
    constexpr double kFar = 1e15;  // beyond every schedule's rows
    // A start such as 2.5, 0 or NaN fails this test and becomes from = 0.
    const bool whole =
        f.START_DROP >= 1 && f.START_DROP < kFar && f.START_DROP == std::floor(f.START_DROP);
    // Rounded up because any remainder above 0 still earns a drop-in: 2.5 allows 3, and taking all
    // three leaves DROP_PER at -0.5.
    const double count = f.DROP_PER > 0 ? std::ceil(std::fmin(f.DROP_PER, kFar)) : 0;
    return {.amount = f.DROP_AMT,
            .from = whole ? static_cast<long>(f.START_DROP) : 0,
            .every = 1,
            .count = static_cast<long>(count)};
}

void amortize_into(values::Schedule& into, ScheduleFields& f, values::Date first, double amount,
                   double rate, double term) {
    f.TOT_DROP = 0.0;
    Loan loan{
        .amount = amount, .rate = rate, .term = term, .first = first, .payment = f.PERIOD_PMT};
    if (f.DROPIN) loan.extras.push_back(drop_ins_of(f));
    const ExtraTally tally = plain_schedule_into(into, loan);
    f.DROP_PER -= static_cast<double>(tally.taken);
    f.TOT_DROP = tally.total;
}

values::Schedule AMORTIZE(ScheduleFields& f, values::Date first, double amount, double rate,
                          double term) {
    values::Schedule schedule;
    amortize_into(schedule, f, first, amount, rate, term);
    return schedule;
}

}  // namespace formulas
