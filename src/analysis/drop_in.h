#pragma once

#include "shell/app.h"

namespace analysis {

// The principal drop-in analysis: a loan with an extra principal payment in
// each of a run of periods, compared with the same loan without them, and its
// amortization schedule with the pre-payments to view, print, file or export.
void DROP_IN(shell::App& app);

}  // namespace analysis
