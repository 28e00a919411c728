// `pelverin dropin`: the drop-in analysis, a loan without and with extra
// principal payments, and the schedule with them.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cli/cents_rounding.h"
#include "cli/loan_field.h"
#include "cli/schedule_input.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/drop_in_figures.h"
#include "formulas/drop_in_result.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_engine.h"
#include "formulas/schedule_headings.h"

namespace cli {

namespace {

// `start` stays optional so that dropin() can tell a given --start from the default and name the
// option at fault. in_cents gets `periods` already worked out, but falls back to 1 for an absent
// `start` itself, so the two defaults must agree.
struct DropinInput : ScheduleInput {
    double extra = 0;               // DROP_AMT
    std::optional<double> start;    // START_DROP; absent: 1
    std::optional<double> periods;  // DROP_PER; absent: the rest of the term from `start`
};

// The same loan in whole cents, without and with the drop-ins: the figures
// are what the two schedules pay.
void in_cents(const DropinInput& in, double periods, Result& r) {
    formulas::Loan cents = loan_of(in, kRoundingCents);
    // Copied before the extras go in below: it is the loan that the schedule table gets as
    // `beside`.
    const formulas::Loan without_loan = cents;
    const formulas::CentsSchedule without = formulas::cents_schedule(cents);
    // Coverage is judged on the schedule without extras, before the extras are added and any
    // figure is set.
    refuse_uncovered(in.terms, cents, without.coverage);
    // One run of equal extras, with each payment from `start` on: --start 13 --periods 24 gives
    // payments 13 to 36. The casts drop a fraction, so 24.5 periods count as 24.
    cents.extras = {{.amount = in.extra,
                     .from = static_cast<long>(in.start.value_or(1)),
                     .every = 1,
                     .count = static_cast<long>(periods)}};
    const formulas::CentsSchedule with = formulas::cents_schedule(cents);
    const auto units = [](formulas::Cents c) { return formulas::in_units(c); };
    const auto periods_of = [](const formulas::CentsSchedule& x) {
        return static_cast<double>(x.rows.size());
    };
    // `r` comes in with the figures of the unrounded plan, under these same keys; from here on
    // they are those of the two cents schedules.
    set_figure(r, "payment", units(with.payment));
    set_figure(r, "total_paid_without", units(without.amount + without.interest_paid()));
    set_figure(r, "interest_without", units(without.interest_paid()));
    set_figure(r, "periods_without", periods_of(without));
    // Both totals start from the same principal, so they differ by the interest alone: 1000.00
    // borrowed with 60.00 of interest without and 45.00 with the extras gives 1060.00 and 1045.00,
    // and 15.00 saved.
    set_figure(r, "total_paid_with", units(without.amount + with.interest_paid()));
    set_figure(r, "interest_with", units(with.interest_paid()));
    set_figure(r, "periods_with", periods_of(with));
    set_figure(r, "periods_saved", periods_of(without) - periods_of(with));
    // Subtracted as Cents and converted once, rather than as the difference of two converted
    // amounts.
    set_figure(r, "interest_saved", units(without.interest_paid() - with.interest_paid()));
    set_figure(r, "prepayments", static_cast<double>(with.drop_ins_applied()));
    set_figure(r, "prepaid", units(with.total_drop_ins()));
    r.figures.push_back(final_payment_item(with));
    if (in.schedule) {
        // Assigned, not added: this takes the place of the unrounded schedule that dropin() put in
        // `r`, so the result still holds one table.
        r.tables = {cents_schedule_table(with, formulas::drop_in_print_headings(), cents)};
        r.tables.front().beside = without_loan;
    }
}

// Throws UsageError for a starting period beyond the term, as the worksheet
// refuses it.
Result dropin(const DropinInput& in) {
    if (in.terms.accelerated)
        throw UsageError(
            "--accelerated: dropin sets the payment by its term; give --per-year alone");
    const formulas::Loan loan = loan_of(in);
    // Resolved once here, as the term check, the default of `periods`, the plan and the inputs
    // shown all need the same start.
    const double start = in.start.value_or(1);
    // A term too short for the first period of the default start is the
    // term's fault.
    if (!formulas::start_within_term(in.term, start))
        throw UsageError(in.start ? "--start: " + std::string(formulas::kStartBeyondTerm)
                                  : "--term: " + std::string(formulas::kStartBeyondTerm) +
                                        " (the extra payments start in period 1, the default "
                                        "of --start; give a longer --term)");
    const double periods = in.periods.value_or(formulas::proposed_drop_periods(in.term, start));
    // The rate is typed in percent and the plan takes a fraction: 6.5 goes in as 0.065. The
    // result's inputs and figures below keep the percent.
    formulas::DropInOutcome plan = formulas::drop_in_plan({.PV_AMT = in.amount,
                                                           .INT_RATE = in.rate / 100,
                                                           .TERM = in.term,
                                                           .first = in.first,
                                                           .DROP_AMT = in.extra,
                                                           .START_DROP = start,
                                                           .DROP_PER = periods,
                                                           .terms = loan});
    // Comes before the figures are read, so that a loan it refuses yields no result.
    refuse_uncovered(in.terms, loan, plan.coverage);
    const formulas::DropInFigures& fig = plan.figures;
    // The inputs show the start and periods used, so a default appears with its number just as a
    // given value does.
    Result r{
        .command = "dropin",
        .inputs = {input(kAmountField, in.amount),
                   input(kQuotedRateField, in.rate),
                   input(kTermField, in.term),
                   input(kFirstField, in.first),
                   {"extra", "Extra to principal", in.extra, Kind::money},
                   {"start", "Beginning period", start, Kind::count},
                   {"periods", "For periods", periods, Kind::periods}},
        .figures = items_of(formulas::DropInResult{
            .amount = in.amount, .rate = in.rate, .payment = plan.PERIOD_PMT, .figures = fig})};
    // The schedule and the extras are moved out of `plan`, which is why this follows the figures:
    // `fig` refers into `plan`, and only its figures are left to read afterwards.
    if (in.schedule) {
        RowTerms terms = row_terms_of(loan);
        terms.extras = std::move(plan.extras);
        r.tables.push_back(schedule_table(std::move(plan.schedule),
                                          formulas::drop_in_print_headings(), std::move(terms)));
        r.tables.back().beside = loan;
    }
    r.per_year = per_year_of(in.terms);
    if (terms_given(in.terms)) r.terms = loan;
    // Must stay last: it sets figures over those already in `r` and replaces the schedule table,
    // and for both the plain result has to be there first.
    if (in.rounding == kRoundingCents) in_cents(in, periods, r);
    return r;
}

}  // namespace

Compute declare_dropin(Options& o, const Context& context) {
    // The options below write into the fields of `*in`, and the Compute returned at the end is
    // given the same `in`, so what it computes from is what was parsed.
    auto in = declare_loan<DropinInput>(o, context, kQuotedRateField);
    o.date(kFirstField, "the first day of this month", in->first);
    o.number("--extra", "X", "the extra principal paid each period", formulas::kExtraRule,
             in->extra);
    o.number("--start", "S", "the period the extra payments start in (default: 1)",
             formulas::kStartPeriodRule, in->start);
    o.number("--periods", "M", "how many periods they go on for\n(default: the rest of the term)",
             formulas::kDropPeriodsRule, in->periods);
    o.flag("--schedule", "add the amortization schedule with the extra payments", in->schedule);
    declare_rounding(o, in->rounding);
    declare_terms(o, in->terms);
    return schedule_on_request<DropinInput>(in, dropin);
}

}  // namespace cli
