// `pelverin balance`: the balance remaining screen's figures and schedule.
#include <memory>

#include "cli/cents_rounding.h"
#include "cli/extra_payments.h"
#include "cli/loan_field.h"
#include "cli/loan_result.h"
#include "cli/schedule_input.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "formulas/balance_result.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_engine.h"
#include "formulas/schedule_headings.h"

namespace cli {

namespace {

struct BalanceInput : ScheduleInput {
    double paid = 0;  // APPL_PMTS, the payments made
    ExtraInput extras{};
};

// The same loan in whole cents: the balance is the end balance of the row of
// the last payment made.
void in_cents(const BalanceInput& in, Result& r) {
    const formulas::Loan cents = loan_of(in, kRoundingCents);
    const formulas::CentsSchedule s = formulas::cents_schedule(cents);
    refuse_uncovered(in.terms, cents, s.coverage);
    set_figure(r, "payment", formulas::in_units(s.payment));
    set_figure(r, "balance", formulas::in_units(s.balance_after(static_cast<long>(in.paid))));
    r.figures.push_back(final_payment_item(s));
    if (in.schedule) r.tables = {cents_schedule_table(s, formulas::balance_headings(), cents)};
}

// The loan with its extra payments, in the rounding asked for: the balance is
// that of its schedule after the payments made.
void with_extras(const BalanceInput& in, Result& r) {
    const ExtraOutcome with = extra_outcome(loan_of(in, in.rounding), in.extras);
    set_figure(r, "balance", with.balance_after(static_cast<long>(in.paid)));
    if (with.cents) set_figure(r, "final_payment", with.final_payment);
    r.inputs = with_extra_inputs(r.inputs, in.extras);
    for (Item& item : extra_figures(with)) r.figures.push_back(std::move(item));
    r.tables.clear();
    if (in.schedule) r.tables.push_back(extra_table(with, formulas::balance_headings()));
}

Result balance(const BalanceInput& in) {
    const formulas::Loan loan = loan_of(in);
    const double pmt = formulas::level_payment(loan);
    // A loan whose rows run until it is paid: its rows, worked out once, give
    // the balance, the schedule and whether the payment covers the interest.
    const bool by_rows = loan.runs_to_payoff();
    values::Schedule rows;
    if (by_rows) {
        formulas::Loan paying = loan;
        paying.payment = pmt;
        refuse_uncovered(in.terms, loan, formulas::plain_schedule_into(rows, paying).coverage);
    }
    const double left = by_rows && in.paid > 0 ? formulas::balance_after(rows, in.paid)
                                               : formulas::balance_after(loan, in.paid);
    Result r{
        .command = "balance",
        .inputs = {input(kAmountField, in.amount), input(kRateField, in.rate),
                   input(kTermField, in.term), input(kPaidField, in.paid)},
        // Only a schedule has a first payment date.
        .figures = items_of(formulas::BalanceResult{
            .payment = pmt, .balance = left, .first = in.schedule ? in.first : values::Date{}}),
    };
    if (in.schedule)
        r.tables.push_back(by_rows ? schedule_table(std::move(rows), formulas::balance_headings(),
                                                    row_terms_of(loan))
                                   : loan_schedule_table(loan, pmt, formulas::balance_headings()));
    add_terms_and_extras(in, loan, r, in_cents, with_extras);
    return r;
}

}  // namespace

Compute declare_balance(Options& o, const Context& context) {
    auto in = declare_loan<BalanceInput>(o, context, kQuotedRateField);
    o.number(kPaidField, in->paid);
    o.date(kFirstField, "the first day of this month", in->first);
    o.flag("--schedule", "add the amortization schedule (from --first)", in->schedule);
    declare_rounding(o, in->rounding);
    declare_terms(o, in->terms);
    declare_extras(o, in->extras);
    return schedule_on_request<BalanceInput>(in, balance);
}

}  // namespace cli
