#include "cli/balance.h"

#include "cli/input_rule.h"
#include "cli/schedule_table.h"
#include "formulas/formulas.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"

namespace cli {

Result balance(const BalanceInput& in) {
    const double pmt = loan::PMTAMT(in.amount, in.rate / 100, in.term);
    const double left = loan::BAL_LEFT(in.amount, in.rate / 100, in.term, in.paid);
    Result r{
        .command = "balance",
        .inputs = {{"amount", "Loan amount", in.amount, Kind::money},
                   {"rate", "Interest rate", in.rate, Kind::percent},
                   {"term", "Term of loan", in.term, Kind::periods},
                   {"paid", "Number of payments made", in.paid, Kind::count}},
        .figures = {{"payment", "Periodic payment", pmt, Kind::money},
                    {"balance", "Principal balance remaining", left, Kind::money}},
    };
    if (in.schedule) {
        r.figures.push_back({"first", "First payment date", in.first, Kind::date});
        r.tables.push_back(schedule_table(
            loan::plain_schedule(pmt, in.first, in.amount, in.rate / 100, in.term),
            loan::balance_headings()));
    }
    return r;
}

Command balance_command(CLI::App& root, const Context& context) {
    Command c;
    c.app = root.add_subcommand("balance", "the balance remaining after a number of payments");
    c.options = std::make_unique<Options>(*c.app);
    auto in = std::make_shared<BalanceInput>();
    in->first = first_of_month(context.today);
    c.options->number("--amount", "A", "the loan amount", kLoanAmount, in->amount);
    c.options->number("--rate", "R", "the annual interest rate in percent", kRate, in->rate);
    c.options->number("--term", "N", "the term in monthly periods", kTerm, in->term);
    c.options->number("--paid", "K", "the number of payments made", kPaymentsMade, in->paid);
    c.options->flag("--schedule",
                    "add the amortization schedule\n(it starts on the first day of this month)",
                    in->schedule);
    c.compute = [in](bool with_table) {
        BalanceInput given = *in;
        given.schedule = given.schedule || with_table;
        return balance(given);
    };
    return c;
}

}  // namespace cli
