#pragma once

#include "cli/annuity_input.h"
#include "cli/loan_field.h"
#include "cli/loan_terms.h"
#include "cli/options.h"
#include "cli/schedule_input.h"
#include "cli/subcommand.h"
#include "formulas/loan_steps.h"

// What the solvers of a loan's rate and amount take beside the loan: the
// payment, and the terms that set it. A balloon or a rate change leaves the
// payment as it is without them, so they are not theirs.
namespace cli {

struct SolverInput : ScheduleInput {
    double payment = 0;
};

inline constexpr unsigned kSolverTerms = kPerYearOption | kAcceleratedOption |
                                         kCompoundingOption | kMethodOption |
                                         kInterestOnlyOption | kFundedOption;

// --first (the date --funded counts to), the terms and the annuity's options.
inline void declare_solver_terms(Options& o, const Context& context, SolverInput& in) {
    in.first = formulas::first_of_month(context.today);
    o.date(kFirstField, "the first day of this month", in.first);
    declare_terms(o, in.terms, kSolverTerms);
    declare_annuity(o, in.annuity);
}

// The loan of `in` with its terms checked (UsageError), its unknown (the rate
// or the amount) at 0. Whether its payment covers the interest is known at
// the value found: the solver hands its loan then to refuse_uncovered.
inline formulas::Loan solver_loan(const SolverInput& in) {
    check_annuity(in.annuity, in.terms);
    return loan_of(in);
}

}  // namespace cli
