#pragma once

#include <string>
#include <vector>

#include "cli/loan_terms.h"
#include "cli/result.h"

// The loan's terms named under its figures: what --per-year and the options
// like it made of the loan, so that the figures are read for the loan they
// are. The screens' monthly loan has none, and its outputs stay as they are.
namespace cli {

// One line for each term that is not the screens' (none for their loan).
std::vector<std::string> terms_notes(const TermsInput& terms);

// The notes of `in`'s terms after the result's own, for an input with terms.
template <class Input>
void name_terms(const Input& in, Result& r) {
    if constexpr (requires { in.terms; }) {
        for (std::string& note : terms_notes(in.terms)) r.notes.push_back(std::move(note));
    }
}

}  // namespace cli
