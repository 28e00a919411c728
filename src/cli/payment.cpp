// `pelverin payment`: the payment screen's figures and schedule.
#include <memory>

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
};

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
    if (in.schedule)
        r.tables.push_back(schedule_table(
            loan::plain_schedule(paid.payment, in.first, in.amount, in.rate / 100, in.term),
            loan::payment_headings()));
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
