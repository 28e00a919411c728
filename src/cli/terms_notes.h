#pragma once

#include <string>
#include <vector>

#include "cli/loan_terms.h"
#include "cli/result.h"

// The loan's terms named under its figures: how often it is paid, how its
// interest is worked out and how it is repaid, so that the figures are read
// for the loan they are. The screens' monthly loan has none, and its outputs
// stay as they are.
namespace cli {

// Lines naming the loan's frequency, compounding and method when any term
// is not the screens' (none for their loan).
std::vector<std::string> terms_notes(const TermsInput& terms);

// The rows of the result's schedule whose rate changes marked, and the
// changes for its pictures, for a loan of `term` payments from `first`.
void mark_rate_changes(const TermsInput& terms, double term, const values::Date& first, Result& r);

// The notes of `in`'s terms after the result's own, for an input with terms.
template <class Input>
void name_terms(const Input& in, Result& r) {
    if constexpr (requires { in.terms; }) {
        for (std::string& note : terms_notes(in.terms)) r.notes.push_back(std::move(note));
        if constexpr (requires { in.first; in.term; }) mark_rate_changes(in.terms, in.term, in.first, r);
    }
}

}  // namespace cli
