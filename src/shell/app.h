#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/printer_port.h"
#include "values/date.h"
#include "shell/app_state.h"
#include "shell/colour_set.h"

namespace screen {
class Term;
}

namespace shell {

// What every screen routine is handed: the screen and keyboard layer, the
// application state, the colour set and the machine it runs on.
struct App {
    screen::Term& term;
    AppState state;
    ColourSet colours;
    // Relative file names (PRNTR.MEM, report files) are resolved here.
    std::filesystem::path workdir;
    // Today's date; tests inject a fixed one.
    std::function<values::Date()> today;
    // LPT1.
    platform::PrinterPort& printer;

    std::filesystem::path path(std::string_view name) const {
        return workdir / std::filesystem::path(name);
    }
};

}  // namespace shell
