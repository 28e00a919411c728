// `pelverin rate`: the annual rate at which a payment repays a loan.
#include <memory>

#include "cli/loan_field.h"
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
    const auto solved = formulas::rate_for_payment(in.amount, in.payment, in.term);
    if (!solved)
        throw UsageError(
            "--payment: no rate of 0 or more; the payments (payment x term) must add up to at "
            "least the loan amount");
    return Result{
        .command = "rate",
        .inputs = {input(kAmountField, in.amount), input(kPaymentField, in.payment),
                   input(kTermField, in.term)},
        .figures = {{"rate", "Interest rate", *solved, Kind::rate}},
    };
}

}  // namespace

Compute declare_rate(Options& o, const Context&) {
    auto in = std::make_shared<RateInput>();
    o.numbers({{kAmountField, in->amount}, {kPaymentField, in->payment}, {kTermField, in->term}});
    return figures_only<RateInput>(in, "rate", rate);
}

}  // namespace cli
