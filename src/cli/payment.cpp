// `pelverin payment`: the payment screen's figures and schedule.
#include <memory>

#include "cli/cents_rounding.h"
#include "cli/input_rule.h"
#include "cli/schedule_table.h"
#include "cli/subcommand.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"

namespace cli {

namespace {

struct PaymentInput {
    double amount = 0;     // PV_AMT
    double rate = 0;       // INT_RATE, in percent
    double term = 0;       // TERM, in periods
    values::Date first{};  // FIRST_DTE
    bool schedule = false;
    std::size_t rounding = kRoundingNone;
};

// The same loan in whole cents: the totals are what the rows pay.
void in_cents(const PaymentInput& in, Result& r) {
    const loan::CentsLoan cents = cents_loan(in.amount, in.rate, whole_term(in.term), in.first);
    const loan::CentsSchedule s = loan::cents_schedule(cents);
    r.figures = {{"payment", "Periodic payment", loan::in_units(s.payment), Kind::money},
                 {"interest_paid", "Interest paid", loan::in_units(s.interest_paid()), Kind::money},
                 {"total_paid", "Total amount paid",
                  loan::in_units(cents.amount + s.interest_paid()), Kind::money},
                 final_payment_item(s)};
    if (in.schedule) r.tables.push_back(cents_schedule_table(s, loan::payment_headings()));
}

Result payment(const PaymentInput& in) {
    const loan::PaymentFigures paid = loan::payment_figures(in.amount, in.rate / 100, in.term);
    Result r{
        .command = "payment",
        .inputs = {{"amount", "Loan amount", in.amount, Kind::money},
                   {"rate", "Interest rate", in.rate, Kind::percent},
                   {"term", "Term of loan", in.term, Kind::periods},
                   {"first", "First payment date", in.first, Kind::date}},
        .figures = {{"payment", "Periodic payment", paid.payment, Kind::money},
                    {"interest_paid", "Interest paid", paid.totals.interest_paid, Kind::money},
                    {"total_paid", "Total amount paid", paid.totals.total_paid, Kind::money}},
    };
    if (in.schedule && in.rounding == kRoundingNone)
        r.tables.push_back(schedule_table(
            loan::plain_schedule(paid.payment, in.first, in.amount, in.rate / 100, in.term),
            loan::payment_headings()));
    if (in.rounding == kRoundingCents) in_cents(in, r);
    return r;
}

Compute declare(Options& o, const Context& context) {
    auto in = std::make_shared<PaymentInput>();
    in->first = first_of_month(context.today);
    o.number("--amount", "A", "the loan amount", kLoanAmount, in->amount);
    o.number("--rate", "R", "the annual interest rate in percent", kRate, in->rate);
    o.number("--term", "N", "the term in monthly periods", kTerm, in->term);
    o.date("--first", "the first payment date", "the first day of this month", in->first);
    o.flag("--schedule", "add the amortization schedule", in->schedule);
    declare_rounding(o, in->rounding);
    return [in](bool with_table) {
        PaymentInput given = *in;
        given.schedule = given.schedule || with_table;
        return payment(given);
    };
}

}  // namespace

extern const Subcommand payment_subcommand{
    .name = "payment",
    .description = "the periodic payment, its totals and the amortization schedule",
    .tables = "prn and wk1 always carry the amortization schedule.\n",
    .declare = declare,
};

}  // namespace cli
