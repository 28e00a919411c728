#pragma once

#include <string>

#include "screen/term.h"
#include "shell/app.h"

namespace calc {

// What every calculator screen opens with: its routine frame (the name the hot
// keys and F1 are told while the screen waits, at the caller's line), the
// screen in MNORMAL, and the loan its form enters, with the amortization
// answer and the result menu's choice. A screen keeps it as a local, so the
// values start afresh at every visit.
struct LoanEntry {
    LoanEntry(shell::App& app, const char* name, int line = __builtin_LINE());

    screen::Routine routine;
    double PV_AMT = 0, INT_RATE = 0, TERM = 0;
    std::string AMORT = "N";
    int CH2 = 1;
};

}  // namespace calc
