#pragma once

#include <optional>
#include <string>

#include "values/date.h"
#include "values/schedule.h"

namespace shell {

// The application state: one record for the whole run, shared by every screen.
struct AppState {
    values::Date FIRST_DTE;                // empty date
    std::optional<double> PERIOD_PMT;      // no value until a calculator stores one
    std::optional<values::Schedule> ARR_PTR;  // no value until a schedule is built
    std::optional<std::string> FNAME = std::string(12, ' ');  // absent after a cancelled prompt
    bool INHELP = false;
    char FDEST = 'P';
    bool SHOWK1 = false;
    std::string PRCODE1S = " ";
    std::string PRCODE1R = " ";
    int CH = 1;
};

}  // namespace shell
