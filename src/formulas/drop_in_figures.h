#pragma once

#include <string_view>

#include "values/schedule.h"

// The pre-payment (drop-in) analysis without a screen: the numbers of the
// pre-payment worksheet and the figures that compare a loan without extra
// principal payments with the same loan with them. The schedule with them is
// AMORTIZE's, built with DROPIN on.
namespace formulas {

// The worksheet's refusals.
inline constexpr std::string_view kStartBeyondTerm = "Number of Payments exceeds Term of Loan";
inline constexpr std::string_view kPeriodsNotPositive =
    "Number of Periods to Apply must be Greater Than Zero";
inline constexpr std::string_view kAmountNotPositive =
    "Amount Applied to Principle must be Greater Than Zero";

// Pre-payments can start in any period up to the term.
bool start_within_term(double TERM, double START_DROP);

// The number of pre-payment periods the worksheet proposes: the rest of the
// term from the starting period on, that period included.
double proposed_drop_periods(double TERM, double START_DROP);

// What the worksheet's amount and number of periods ask for: zero of either
// means there is nothing to apply; a negative one is refused (the number of
// periods first).
enum class DropPlan { Apply, Nothing, PeriodsNotPositive, AmountNotPositive };
DropPlan check_drop_plan(double DROP_AMT, double DROP_PER);

// What one schedule with pre-payments was built from and left behind.
struct DropInRun {
    double PV_AMT = 0;      // loan amount
    double PB_PER = 0;      // the term, as the loan without pre-payments runs
    double PERIOD_PMT = 0;  // the level payment of every row
    double TOT_DROP = 0;    // total pre-paid, as the schedule summed it
    double applied = 0;     // number of pre-payments the schedule applied
};

// The two sides of the comparison.
struct DropInFigures {
    double total_without = 0;     // PERIOD_PMT x PB_PER
    double interest_without = 0;  // total_without - PV_AMT
    double periods_without = 0;   // PB_PER
    double total_with = 0;        // PV_AMT + interest_with
    double interest_with = 0;     // interest accrued by the last row
    double periods_with = 0;      // rows of the schedule
    double periods_saved = 0;     // periods_without - periods_with
    double interest_saved = 0;    // interest_without - interest_with
    double prepaid = 0;           // TOT_DROP
    double prepayments = 0;       // number of pre-payments applied
    // True when the pre-payments pay the loan back earlier.
    bool earlier() const { return periods_saved > 0; }
};

// The figures of a schedule with pre-payments, cut to its filled rows. Either
// way the loan amount is paid back once, in regular principal and pre-payments
// together, so the total paid is the amount and the interest (the last row's
// overshoot below zero is not owed), and what the pre-payments save in the
// total is the interest saved. A schedule without rows (a term below one
// period) has no period to apply a pre-payment in: the loan then stands as it
// does without them.
DropInFigures compare_drop_in(const values::Schedule& schedule, const DropInRun& run);

}  // namespace formulas
