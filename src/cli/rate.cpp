// `pelverin rate`: the annual rate at which a payment repays a loan.
#include <memory>

#include "cli/input_rule.h"
#include "cli/no_table.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/loan_solvers.h"

namespace cli {

namespace {

struct RateInput {
    double amount = 0;
    double payment = 0;
    double term = 0;
};

Result rate(const RateInput& in) {
    const auto solved = loan::rate_for_payment(in.amount, in.payment, in.term);
    if (!solved)
        throw UsageError(
            "--payment: no positive rate; the payments (payment x term) must add up to more "
            "than the loan amount");
    return Result{
        .command = "rate",
        .inputs = {{"amount", "Loan amount", in.amount, Kind::money},
                   {"payment", "Periodic payment", in.payment, Kind::money},
                   {"term", "Term of loan", in.term, Kind::periods}},
        .figures = {{"rate", "Interest rate", *solved, Kind::rate}},
    };
}

Compute declare(Options& o, const Context&) {
    auto in = std::make_shared<RateInput>();
    o.number("--amount", "A", "the loan amount", kLoanAmount, in->amount);
    o.number("--payment", "P", "the monthly payment", kPayment, in->payment);
    o.number("--term", "N", "the term in monthly periods", kTerm, in->term);
    return [in](bool with_table) {
        refuse_table_formats(with_table, "rate");
        return rate(*in);
    };
}

}  // namespace

extern const Subcommand rate_subcommand{
    .name = "rate",
    .description = "the annual interest rate at which a payment repays a loan",
    .tables = "rate has no table: give text, csv or json.\n",
    .declare = declare,
};

}  // namespace cli
