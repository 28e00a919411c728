// `pelverin rate`: the annual rate at which a payment repays a loan.
#include <memory>
#include <optional>
#include <string>

#include "cli/annuity_input.h"
#include "cli/loan_field.h"
#include "cli/solver_input.h"
#include "cli/subcommand.h"
#include "cli/usage_error.h"
#include "formulas/annuity.h"
#include "formulas/loan_solvers.h"
#include "formulas/schedule_engine.h"
#include "values/number_format.h"

namespace cli {

namespace {

// The rate of payments in advance or with a residual (RATE with type and fv),
// monthly.
std::optional<double> annuity_rate(const SolverInput& in) {
    // The solved rate is a fraction per month, so 1200 makes it percent a year: 0.005 becomes 6.
    const auto i = formulas::annuity_rate(in.amount, in.payment, in.term, timing_of(in.annuity));
    if (!i) return std::nullopt;
    return *i * 1200;
}

// The rate of the loan `loan` of `in`'s terms, in percent.
double rate_with_terms(const SolverInput& in, const formulas::Loan& loan) {
    const auto solved = formulas::loan_rate_for_payment(loan, in.payment);
    if (!solved) {
        // The same loan at rate 0 supplies the payment quoted in the refusal, which tells the user
        // the amount to exceed or match.
        formulas::Loan at_zero = loan;
        at_zero.rate = 0;
        throw UsageError(
            "--payment: no rate of 0 or more; at 0 % the payment of these terms is "
            "already " +
            values::trim(values::str(formulas::level_payment(at_zero), 20, 2)));
    }
    // The check needs the loan at the rate just found, so a copy carries it. The rate stays a
    // fraction a year there, and becomes percent only on return: 0.08 gives 8.
    formulas::Loan at = loan;
    at.rate = *solved;
    refuse_uncovered(in.terms, at);
    return *solved * 100;
}

// Picks one of three solvers, with loan terms taking precedence over annuity inputs. Each branch
// must yield percent a year, as the figure is stored unscaled. rate_with_terms() throws its own
// refusal, so the one below serves the other two: a payment of 150 over a term of 60 adds up to
// 9000, too little for a loan of 10000 without a residual.
Result rate(const SolverInput& in) {
    const formulas::Loan loan = solver_loan(in);
    const std::optional<double> solved =
        terms_given(in.terms)       ? rate_with_terms(in, loan)
        : annuity_given(in.annuity) ? annuity_rate(in)
                                    : formulas::rate_for_payment(in.amount, in.payment, in.term);
    if (!solved)
        throw UsageError(
            annuity_given(in.annuity)
                ? "--payment: no rate of 0 or more; the payments (payment x term) and the "
                  "residual must add up to at least the loan amount"
                : "--payment: no rate of 0 or more; the payments (payment x term) must add up "
                  "to at least the loan amount");
    Result r{
        .command = "rate",
        .inputs =
            with_annuity_inputs({input(kAmountField, in.amount), input(kPaymentField, in.payment),
                                 input(kTermField, in.term)},
                                in.annuity),
        .figures = {{"rate", "Interest rate", *solved, Kind::rate}},
    };
    r.per_year = per_year_of(in.terms);
    return r;
}

}  // namespace

// The options are bound to fields of `in` and filled after this function returns, which is why the
// input lives on the heap and the returned computation is given the shared pointer.
Compute declare_rate(Options& o, const Context& context) {
    auto in = std::make_shared<SolverInput>();
    o.numbers({{kAmountField, in->amount}, {kPaymentField, in->payment}});
    o.number(kTermField.option, kTermField.metavar, kTermField.what, formulas::kSolvedTermRule,
             in->term);
    declare_solver_terms(o, context, *in);
    return figures_only<SolverInput>(in, "rate", rate);
}

}  // namespace cli
