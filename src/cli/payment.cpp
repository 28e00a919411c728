// `pelverin payment`: the payment screen's figures and schedule.
#include <memory>

#include "cli/cents_rounding.h"
#include "cli/loan_field.h"
#include "cli/schedule_input.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "formulas/loan_steps.h"
#include "formulas/payment_result.h"
#include "formulas/schedule_engine.h"
#include "formulas/schedule_headings.h"

namespace cli {

namespace {

using PaymentInput = ScheduleInput;

// The same loan in whole cents: the totals are what the rows pay.
void in_cents(const PaymentInput& in, Result& r) {
    const formulas::Loan cents = loan_of(in, kRoundingCents);
    const formulas::CentsSchedule s = formulas::cents_schedule(cents);
    set_figure(r, "payment", formulas::in_units(s.payment));
    set_figure(r, "interest_paid", formulas::in_units(s.interest_paid()));
    set_figure(r, "total_paid", formulas::in_units(s.amount + s.interest_paid()));
    r.figures.push_back(final_payment_item(s));
    if (in.schedule) r.tables.push_back(cents_schedule_table(s, formulas::payment_headings()));
}

Result payment(const PaymentInput& in) {
    const formulas::PaymentFigures paid = formulas::payment_figures(loan_of(in));
    Result r{
        .command = "payment",
        .inputs = {input(kAmountField, in.amount), input(kRateField, in.rate),
                   input(kTermField, in.term), input(kFirstField, in.first)},
        .figures = items_of(formulas::figures_of(
            formulas::PaymentResult{.payment = paid.payment,
                                    .interest_paid = paid.totals.interest_paid,
                                    .total_paid = paid.totals.total_paid})),
    };
    if (in.schedule && in.rounding == kRoundingNone)
        r.tables.push_back(loan_schedule_table(in, paid.payment, formulas::payment_headings()));
    r.beyond_workbook = first_term_given(in.terms);
    if (in.rounding == kRoundingCents) in_cents(in, r);
    return r;
}

}  // namespace

Compute declare_payment(Options& o, const Context& context) {
    auto in = declare_loan<PaymentInput>(o, context);
    o.date(kFirstField, "the first day of this month", in->first);
    o.flag("--schedule", "add the amortization schedule", in->schedule);
    declare_rounding(o, in->rounding);
    declare_terms(o, in->terms);
    return schedule_on_request<PaymentInput>(in, payment);
}

}  // namespace cli
