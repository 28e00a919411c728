#pragma once

#include <string>
#include <variant>

#include "values/date.h"

namespace pc {

// Whatever MOUSEASSIS is given to keep: a logical, a number, a text or a date.
using MouseAssist = std::variant<bool, double, std::string, values::Date>;

// The state of the mouse routines: all false at the start of a run.
struct MouseModule {
    bool off = false;    // mouse use switched off by MOUSESET
    bool found = false;  // a driver reset has once succeeded
    MouseAssist assist = false;
};

}  // namespace pc
