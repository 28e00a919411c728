// `pelverin rate`: the annual rate at which a payment repays a loan.
#include <memory>
#include <optional>

#include "cli/annuity_input.h"

#include "cli/loan_field.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/annuity.h"
#include "formulas/loan_solvers.h"

namespace cli {

namespace {

struct RateInput {
    double amount = 0;
    double payment = 0;
    double term = 0;
    AnnuityInput annuity{};
};

// The rate of payments in advance or with a residual (RATE with type and fv),
// monthly.
std::optional<double> annuity_rate(const RateInput& in) {
    const auto i = formulas::annuity_rate(in.amount, in.payment, in.term, timing_of(in.annuity));
    if (!i) return std::nullopt;
    return *i * 1200;
}

Result rate(const RateInput& in) {
    const auto solved = annuity_given(in.annuity)
                            ? annuity_rate(in)
                            : formulas::rate_for_payment(in.amount, in.payment, in.term);
    if (!solved)
        throw UsageError(
            annuity_given(in.annuity)
                ? "--payment: no rate of 0 or more; the payments (payment x term) and the "
                  "residual must add up to at least the loan amount"
                : "--payment: no rate of 0 or more; the payments (payment x term) must add up "
                  "to at least the loan amount");
    return Result{
        .command = "rate",
        .inputs = with_annuity_inputs({input(kAmountField, in.amount), input(kPaymentField, in.payment),
                                       input(kTermField, in.term)},
                                      in.annuity),
        .figures = {{"rate", "Interest rate", *solved, Kind::rate}},
    };
}

}  // namespace

Compute declare_rate(Options& o, const Context&) {
    auto in = std::make_shared<RateInput>();
    o.numbers({{kAmountField, in->amount}, {kPaymentField, in->payment}, {kTermField, in->term}});
    declare_annuity(o, in->annuity);
    return figures_only<RateInput>(in, "rate", rate);
}

}  // namespace cli
