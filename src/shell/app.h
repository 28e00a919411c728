#pragma once

#include <filesystem>
#include <string_view>

#include "platform/clock.h"
#include "pc/machine.h"
#include "platform/printer_port.h"
#include "shell/app_state.h"
#include "shell/colour_set.h"
#include "shell/kept_states.h"

namespace screen {
class Term;
}

namespace shell {

// What every screen routine is handed: the screen and keyboard layer (with the
// console's keys and mouse), the application state, the colour set and the
// machine it runs on. Built by name, in this order:
//   shell::App app{.term = term, .colours = ..., .workdir = ..., .clock = clock,
//                  .printer = printer, .pc = pc};
struct App {
    screen::Term& term;
    AppState state{};
    ColourSet colours{};
    // Relative file names (PRNTR.MEM, report files) are resolved here.
    std::filesystem::path workdir{};
    // The program's own date and time; tests fix it.
    platform::Clock& clock;
    // LPT1.
    platform::PrinterPort& printer;
    // The emulated PC: DOS, BIOS, mouse driver and print spooler.
    pc::Machine& pc;
    // Each screen's own record for the whole run (the drop-in's amount, say).
    KeptStates kept{};

    std::filesystem::path path(std::string_view name) const {
        return workdir / std::filesystem::path(name);
    }
    values::Date today() const { return clock.today(); }
};

}  // namespace shell
