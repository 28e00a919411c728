// `pelverin amount`: the loan that a payment affords.
#include <memory>

#include "cli/annuity_input.h"
#include "cli/loan_field.h"
#include "cli/solver_input.h"
#include "cli/subcommand.h"
#include "formulas/annuity.h"
#include "formulas/loan_solvers.h"

namespace cli {

namespace {

// The amount of the loan `loan` of `in`'s terms, its rows checked at it.
double amount_with_terms(const SolverInput& in, const formulas::Loan& loan) {
    formulas::Loan at = loan;
    at.amount = formulas::loan_amount_for_payment(loan, in.payment);
    // Comes after the solve because the rows are checked at the amount just found; `loan` itself
    // stays as it was, since `at` is a copy.
    refuse_uncovered(in.terms, at);
    return at.amount;
}

Result amount(const SolverInput& in) {
    const formulas::Loan loan = solver_loan(in);
    // Terms are tested first, so they decide the path even when an annuity option is given too.
    // The annuity formula takes the rate as a fraction per month, so 6 percent becomes 6 / 1200 =
    // 0.005, while amount_for_payment takes the percent as entered.
    const double solved =
        terms_given(in.terms) ? amount_with_terms(in, loan)
        : annuity_given(in.annuity)
            ? formulas::annuity_amount(in.payment, in.rate / 1200, in.term, timing_of(in.annuity))
            : formulas::amount_for_payment(in.payment, in.rate, in.term);
    Result r{
        .command = "amount",
        .inputs = with_annuity_inputs({input(kPaymentField, in.payment), input(kRateField, in.rate),
                                       input(kTermField, in.term)},
                                      in.annuity),
        .figures = {{"amount", "Loan amount", solved, Kind::money}},
    };
    r.per_year = per_year_of(in.terms);
    return r;
}

}  // namespace

Compute declare_amount(Options& o, const Context& context) {
    // Shared ownership, since the options write into this object after this function has returned,
    // and the returned Compute reads it then.
    auto in = std::make_shared<SolverInput>();
    o.numbers({{kPaymentField, in->payment}, {kQuotedRateField, in->rate}});
    o.number(kTermField.option, kTermField.metavar, kTermField.what, formulas::kSolvedTermRule,
             in->term);
    declare_solver_terms(o, context, *in);
    return figures_only<SolverInput>(in, "amount", amount);
}

}  // namespace cli
