#pragma once

#include <optional>
#include <vector>

#include "cli/loan_terms.h"
#include "cli/options.h"
#include "cli/result.h"
#include "formulas/annuity.h"

// Payments in advance and a residual, as the spreadsheets' PMT type 1 and fv:
// options of the subcommands that solve a loan of level payments.
namespace cli {

struct AnnuityInput {
    bool in_advance = false;          // --in-advance
    std::optional<double> residual;   // --residual
    bool named = false;               // a batch has a column of either
};

void declare_annuity(Options& o, AnnuityInput& target);

bool annuity_given(const AnnuityInput& a);

formulas::AnnuityTiming timing_of(const AnnuityInput& a);

// Throws UsageError, naming both options, for payments in advance or a
// residual with terms that set the payment another way, and for payments in
// advance with a funding date (the first is paid on it).
void check_annuity(const AnnuityInput& a, const TermsInput& terms);

// `inputs` with the inputs that say them after, when any is given or named.
std::vector<Item> with_annuity_inputs(std::vector<Item> inputs, const AnnuityInput& a);

}  // namespace cli
