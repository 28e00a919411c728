/*
 * Carries payments in advance and a residual from the options into the formulas, the inputs shown
 * and the checks against other terms. declare_annuity binds the options to an AnnuityInput, which
 * the other functions only read. Whether either option is given decides if the checks apply and,
 * together with `named`, if the input items are added.
 */
#include "cli/annuity_input.h"

#include <string>

#include "cli/usage_error.h"
#include "formulas/field_rules.h"

namespace cli {

void declare_annuity(Options& o, AnnuityInput& target) {
    o.flag("--in-advance",
           "payments at the start of each period, the first on the\n"
           "funding date (a spreadsheet's PMT type 1)",
           target.in_advance);
    // last() is the option just declared, so this must directly follow it. Both options share one
    // flag, as a column of either brings both items.
    o.last().named = &target.named;
    o.number("--residual", "AMOUNT", "owed at the end of the term (a spreadsheet's fv)",
             formulas::kCentsAmountRule, target.residual);
    o.last().named = &target.named;
}

// A residual of 0 counts as given: its presence is tested, not its value.
bool annuity_given(const AnnuityInput& a) { return a.in_advance || a.residual.has_value(); }

formulas::AnnuityTiming timing_of(const AnnuityInput& a) {
    return {.in_advance = a.in_advance, .residual = a.residual.value_or(0)};
}

std::vector<Item> with_annuity_inputs(std::vector<Item> inputs, const AnnuityInput& a) {
    // With `named` set, a batch loan whose cells are empty still gets "no" and 0, so its columns
    // match the header's.
    if (!annuity_given(a) && !a.named) return inputs;
    inputs.push_back({"in_advance", "Payments in advance", a.in_advance ? "yes" : "no", Kind::text});
    inputs.push_back({"residual", "Residual", a.residual.value_or(0), Kind::money});
    return inputs;
}

void check_annuity(const AnnuityInput& a, const TermsInput& terms) {
    if (!annuity_given(a)) return;
    const char* given = a.in_advance ? "--in-advance" : "--residual";
    // Only payments in advance clash with a funding date; a residual alone passes.
    if (a.in_advance && terms.funded)
        throw UsageError(
            "--funded: --in-advance pays the first payment on the day the money is lent; give "
            "one of them");
    if (terms.accelerated)
        throw UsageError(std::string(given) + ": the payment of --accelerated is set by the monthly "
                                              "one; give one of them");
    if (terms.method != 0 || terms.interest_only || terms.balloon)
        throw UsageError(std::string(given) + ": " +
                         (terms.balloon ? "--balloon" : terms.interest_only ? "--interest-only" : "--method") +
                         " sets the payments another way; give one of them");
    if (kCompoundingWords[terms.compounding] == std::string("daily"))
        throw UsageError(std::string(given) +
                         ": --compounding daily counts its interest from the funding date by "
                         "the day; give one of them");
}

}  // namespace cli
