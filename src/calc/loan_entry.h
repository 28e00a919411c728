#pragma once

#include "calc/entry.h"

namespace calc {

// The entry of a calculator over a loan: the amount, rate and term its form
// enters (calc::loan_prompts), beside the entry every calculator has.
struct LoanEntry : Entry {
    LoanEntry(shell::App& app, const char* name, int line = __builtin_LINE())
        : Entry(app, name, line) {}

    double PV_AMT = 0, INT_RATE = 0, TERM = 0;
};

}  // namespace calc
