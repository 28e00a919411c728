// `pelverin amount`: the loan that a payment affords.
#include <memory>

#include "cli/input_rule.h"
#include "cli/no_table.h"
#include "cli/subcommand.h"
#include "formulas/loan_solvers.h"

namespace cli {

namespace {

struct AmountInput {
    double payment = 0;
    double rate = 0;  // in percent
    double term = 0;
};

Result amount(const AmountInput& in) {
    return Result{
        .command = "amount",
        .inputs = {{"payment", "Periodic payment", in.payment, Kind::money},
                   {"rate", "Interest rate", in.rate, Kind::percent},
                   {"term", "Term of loan", in.term, Kind::periods}},
        .figures = {{"amount", "Loan amount",
                     loan::amount_for_payment(in.payment, in.rate, in.term), Kind::money}},
    };
}

Compute declare(Options& o, const Context&) {
    auto in = std::make_shared<AmountInput>();
    o.number("--payment", "P", "the monthly payment", kPayment, in->payment);
    o.number("--rate", "R", "the annual interest rate in percent", kRate, in->rate);
    o.number("--term", "N", "the term in monthly periods", kTerm, in->term);
    return [in](bool with_table) {
        refuse_table_formats(with_table, "amount");
        return amount(*in);
    };
}

}  // namespace

extern const Subcommand amount_subcommand{
    .name = "amount",
    .description = "the loan that a monthly payment affords",
    .tables = "amount has no table: give text, csv or json.\n",
    .declare = declare,
};

}  // namespace cli
