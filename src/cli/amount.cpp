// `pelverin amount`: the loan that a payment affords.
#include <memory>

#include "cli/annuity_input.h"

#include "cli/loan_field.h"
#include "cli/subcommand.h"
#include "formulas/annuity.h"
#include "formulas/loan_solvers.h"

namespace cli {

namespace {

struct AmountInput {
    double payment = 0;
    double rate = 0;  // in percent
    double term = 0;
    AnnuityInput annuity{};
};

Result amount(const AmountInput& in) {
    return Result{
        .command = "amount",
        .inputs = with_annuity_inputs({input(kPaymentField, in.payment), input(kRateField, in.rate),
                                       input(kTermField, in.term)},
                                      in.annuity),
        .figures = {{"amount", "Loan amount",
                     annuity_given(in.annuity)
                         ? formulas::annuity_amount(in.payment, in.rate / 1200, in.term,
                                                    timing_of(in.annuity))
                         : formulas::amount_for_payment(in.payment, in.rate, in.term),
                     Kind::money}},
    };
}

}  // namespace

Compute declare_amount(Options& o, const Context&) {
    auto in = std::make_shared<AmountInput>();
    o.numbers({{kPaymentField, in->payment}, {kQuotedRateField, in->rate}, {kTermField, in->term}});
    declare_annuity(o, in->annuity);
    return figures_only<AmountInput>(in, "amount", amount);
}

}  // namespace cli
