#include "cli/payment.h"

#include "cli/input_rule.h"
#include "cli/schedule_table.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"

namespace cli {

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

Command payment_command(CLI::App& root, const Context& context) {
    Command c;
    c.app = root.add_subcommand("payment",
                                "the periodic payment of a loan, its totals and its "
                                "amortization schedule");
    c.options = std::make_unique<Options>(*c.app);
    auto in = std::make_shared<PaymentInput>();
    in->first = first_of_month(context.today);
    c.options->number("--amount", "A", "the loan amount", kLoanAmount, in->amount);
    c.options->number("--rate", "R", "the annual interest rate in percent", kRate, in->rate);
    c.options->number("--term", "N", "the term in monthly periods", kTerm, in->term);
    c.options->date("--first", "the first payment date", "the first day of this month", in->first);
    c.options->flag("--schedule", "add the amortization schedule", in->schedule);
    c.compute = [in](bool with_table) {
        PaymentInput given = *in;
        given.schedule = given.schedule || with_table;
        return payment(given);
    };
    return c;
}

}  // namespace cli
