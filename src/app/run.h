#pragma once

#include <filesystem>

#include "platform/clock.h"
#include "platform/pc/machine.h"
#include "platform/printer_port.h"
#include "screen/term.h"
#include "shell/app.h"
#include "shell/fault_box.h"

namespace program {

// What the program runs on besides the screen: the one list of services, filled
// with the host's by the real program and with fakes by the headless driver.
struct Machine {
    platform::Clock& clock;
    platform::PrinterPort& printer;
    platform::pc::Machine& pc;
    std::filesystem::path workdir;
};

// The application context over a console's term and a machine, with the colour
// set for that console's display.
shell::App make_app(screen::Term& term, const Machine& machine);

// The whole program: MAIN with every routine, under the run-time fault box.
shell::Outcome run(shell::App& app);

}  // namespace program
