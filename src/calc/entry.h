#pragma once

#include <string>

#include "screen/term.h"
#include "shell/app.h"

namespace calc {

// What every calculator screen opens with: its routine frame (the name the hot
// keys and F1 are told while the screen waits, at the caller's line), the
// screen in MNORMAL, the amortization answer and the result menu's choice.
// The calculator's own fields are locals beside it (or a LoanEntry's loan), so
// they start afresh at every visit.
struct Entry {
    Entry(shell::App& app, const char* name, int line = __builtin_LINE());

    screen::Routine routine;
    std::string AMORT = "N";
    int CH2 = 1;
};

}  // namespace calc
