#pragma once

#include <stdexcept>

#include "formulas/loan_terms.h"
#include "formulas/schedule_engine.h"
#include "values/date.h"
#include "values/schedule.h"

namespace formulas {

// The fields of the application state that the schedule reads and changes,
// handed in by the caller so that the schedule stays a function of its
// arguments. PERIOD_PMT is the payment of every row. DROPIN switches drop-ins
// (extra principal payments of DROP_AMT) on; they apply from payment number
// START_DROP while DROP_PER, counted down by each one, is above 0. TOT_DROP is
// the total applied by the last call.
struct ScheduleFields {
    double PERIOD_PMT;
    bool DROPIN;
    double START_DROP;
    double DROP_AMT;
    double DROP_PER;
    double TOT_DROP;
};

// The amortization schedule: one row per period, the payment number, the
// payment date, the balance at the start, the principal, the interest, the
// interest accrued so far and the balance at the end. The list has as many rows
// as the whole part of `term` (none below 1); the building stops at the first
// end balance of 0 or less, which leaves the rows after it empty. `rate` is the
// annual rate as a fraction. A term above kMaxScheduleTerm is refused with
// std::domain_error.
// The drop-ins of the fields as the engine's extra payments: from payment
// START_DROP (a whole number, or none is ever reached), one a row while
// DROP_PER, counted down by each, is above 0.
ExtraPayments drop_ins_of(const ScheduleFields& f);

values::Schedule AMORTIZE(ScheduleFields& f, values::Date first, double amount, double rate,
                          double term);

// The same schedule built into `into`, whose storage is used again: building
// many schedules into one object allocates only for the longest.
void amortize_into(values::Schedule& into, ScheduleFields& f, values::Date first, double amount,
                   double rate, double term);

}  // namespace formulas
