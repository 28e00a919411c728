// `pelverin payment`: the payment screen's figures and schedule.
#include <memory>
#include <string>

#include "cli/cents_rounding.h"
#include "cli/extra_payments.h"
#include "cli/loan_field.h"
#include "cli/loan_result.h"
#include "cli/schedule_input.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/loan_steps.h"
#include "formulas/payment_result.h"
#include "formulas/schedule_engine.h"
#include "formulas/schedule_headings.h"

namespace cli {

namespace {

struct PaymentInput : ScheduleInput {
    ExtraInput extras{};
};

// The same loan in whole cents: the totals are what the rows pay.
void in_cents(const PaymentInput& in, Result& r) {
    const formulas::Loan cents = loan_of(in, kRoundingCents);
    const formulas::CentsSchedule s = formulas::cents_schedule(cents);
    refuse_uncovered(in.terms, cents, s.coverage);
    set_figure(r, "payment", formulas::in_units(s.payment));
    set_figure(r, "interest_paid", formulas::in_units(s.interest_paid()));
    set_figure(r, "total_paid", formulas::in_units(s.amount + s.interest_paid()));
    r.figures.push_back(final_payment_item(s));
    if (in.schedule) r.tables.push_back(cents_schedule_table(s, formulas::payment_headings(), cents));
}

// The loan with its extra payments, in the rounding asked for: the payment
// stays, the totals are what its schedule pays, and the figures add what the
// extras came to against the same loan without them.
void with_extras(const PaymentInput& in, Result& r) {
    const ExtraOutcome with = extra_outcome(loan_of(in, in.rounding), in.extras);
    set_figure(r, "interest_paid", with.interest);
    set_figure(
        r, "total_paid",
        (with.cents ? formulas::in_units(with.cents_rows.amount) : in.amount) + with.interest);
    if (with.cents) set_figure(r, "final_payment", with.final_payment);
    r.inputs = with_extra_inputs(r.inputs, in.extras);
    for (Item& item : extra_figures(with)) r.figures.push_back(std::move(item));
    r.tables.clear();
    if (in.schedule) r.tables.push_back(extra_table(with, formulas::payment_headings()));
}

Result payment(const PaymentInput& in) {
    check_annuity(in.annuity, in.terms);
    const formulas::Loan loan = loan_of(in);
    // The plain rows worked out once, for the figures and the schedule.
    values::Schedule rows;
    const bool table = in.schedule && in.rounding == kRoundingNone;
    const formulas::PaymentFigures paid = formulas::payment_figures(loan, table ? &rows : nullptr);
    refuse_uncovered(in.terms, loan, paid.coverage);
    Result r{
        .command = "payment",
        .inputs = {input(kAmountField, in.amount), input(kRateField, in.rate),
                   input(kTermField, in.term), input(kFirstField, in.first)},
        .figures = items_of(formulas::PaymentResult{.payment = paid.payment,
                                                    .interest_paid = paid.totals.interest_paid,
                                                    .total_paid = paid.totals.total_paid}),
    };
    if (table)
        r.tables.push_back(
            schedule_table(std::move(rows), formulas::payment_headings(), row_terms_of(loan)));
    r.inputs = with_annuity_inputs(std::move(r.inputs), in.annuity);
    add_terms_and_extras(in, loan, r, in_cents, with_extras);
    return r;
}

}  // namespace

Compute declare_payment(Options& o, const Context& context) {
    auto in = declare_loan<PaymentInput>(o, context, kQuotedRateField);
    o.date(kFirstField, "the first day of this month", in->first);
    o.flag("--schedule", "add the amortization schedule", in->schedule);
    declare_rounding(o, in->rounding);
    declare_terms(o, in->terms);
    declare_extras(o, in->extras);
    declare_annuity(o, in->annuity);
    return schedule_on_request<PaymentInput>(in, payment);
}

}  // namespace cli
