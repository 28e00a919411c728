#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/term.h"
#include "shell/app.h"

namespace shell {

// How a run ended: the exit code and, after a run-time fault, the report for
// standard error (the description and the chain of calling routines).
struct Outcome {
    int code = 0;
    std::string report;
};

// A run-time fault the user may get past. `retry` / `use_default` say which
// choices besides "Quit" the box offers.
struct Fault {
    std::string description;
    bool retry = false;
    bool use_default = false;
};

enum class FaultChoice { Quit, Retry, Default };

// Shows the fault box and waits for a choice.
FaultChoice fault_box(App& app, const Fault& fault);

// The report of a fault: the description, then "Called from NAME(line)" for each
// routine of the chain, innermost first.
std::string fault_report(const std::string& description, const std::vector<screen::Frame>& chain);

// Runs the program body; an exception escaping it is a run-time fault: the box
// is shown and "Quit" gives exit code 1 with the report.
Outcome run_guarded(App& app, const std::function<int()>& body);

}  // namespace shell
