/*
 * Asks whether an amortization table is wanted and builds a schedule from the payment held in
 * app.state.
 */
#include "calc/amortization.h"

#include "formulas/loan_steps.h"
#include "shell/toolkit.h"

namespace calc {

bool ask_amortization(shell::App& app, std::string& AMORT) {
    AMORT = shell::RDY(app, "Calculate Amortization Table");
    return AMORT == "Y" || AMORT == "y";
}

values::Schedule build_schedule(shell::App& app, values::Date first, double amount, double rate,
                             double term) {
    // An unset PERIOD_PMT counts as a payment of 0.
    return formulas::plain_schedule(app.state.PERIOD_PMT.value_or(0), first, amount, rate, term);
}

}  // namespace calc
