#pragma once

#include "cli/cents_rounding.h"
#include "cli/extra_payments.h"
#include "cli/loan_terms.h"
#include "cli/result.h"
#include "formulas/loan_terms.h"

namespace cli {

// What a loan's terms and extra payments add to the result `r` of a loan
// subcommand, after its plain figures: its payments a year, the terms as
// given (`loan`, the loan of `in`), the figures in cents and those with the
// extras, by the subcommand's own `in_cents` and `with_extras` (named by a
// batch's column but not given, the extras' inputs and figures of none).
template <class Input>
void add_terms_and_extras(const Input& in, const formulas::Loan& loan, Result& r,
                          void (*in_cents)(const Input&, Result&),
                          void (*with_extras)(const Input&, Result&)) {
    r.per_year = per_year_of(in.terms);
    if (terms_given(in.terms)) r.terms = loan;
    if (in.rounding == kRoundingCents) in_cents(in, r);
    if (extras_given(in.extras)) {
        with_extras(in, r);
        r.terms = loan;
        apply_extras(in.extras, *r.terms);
    } else if (in.extras.named) {
        // A batch's loan with its extras' cells empty: the extras' inputs and
        // figures of none, the columns of the loans that have some.
        r.inputs = with_extra_inputs(r.inputs, in.extras);
        for (Item& item : extra_figures(extra_outcome(loan_of(in, in.rounding), in.extras)))
            r.figures.push_back(std::move(item));
    }
}

}  // namespace cli
