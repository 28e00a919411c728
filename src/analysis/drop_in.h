#pragma once

#include "shell/app.h"

namespace analysis {

// What the drop-in keeps from one visit to the next: the amount keeps its last
// value for the next visit; the rest is set afresh by every worksheet and
// schedule. DROPIN is on while this screen's schedule is built and shown.
struct DropInState {
    bool DROPIN = false;
    double START_DROP = 1;
    double DROP_AMT = 0.00;
    double DROP_PER = 0;
    double TOT_DROP = 0.00;
};

// The drop-in's record of this run.
DropInState& drop_in_state(shell::App& app);

// The principal drop-in analysis: a loan with an extra principal payment in
// each of a run of periods, compared with the same loan without them, and its
// amortization schedule with the pre-payments to view, print, file or export.
void DROP_IN(shell::App& app);

}  // namespace analysis
