#pragma once

#include <filesystem>

#include "platform/clock.h"
#include "pc/machine.h"
#include "platform/printer_port.h"
#include "screen/term.h"
#include "shell/app.h"
#include "shell/fault_box.h"

namespace app {

// What the program runs on besides the screen: the one list of services, filled
// with the host's by the real program and with fakes by the headless driver.
struct Machine {
    platform::Clock& clock;
    platform::PrinterPort& printer;
    pc::Machine& pc;
    std::filesystem::path workdir;
};

// The application context over a console's term and a machine, with the colour
// set for that console's display.
shell::App make_app(screen::Term& term, const Machine& machine);

// What the command line and the environment chose for one run.
struct Options {
    // The mouse drives the menus, forms, table viewer and help where the console
    // has one; off, the terminal keeps the mouse for its own selection and paste.
    bool mouse = true;
};

// Mouse use as the environment variable PELVERIN_MOUSE gives it (`value` null when
// unset): "off", "no", "false" or "0", in any case, switch it off.
bool mouse_from_environment(const char* value);

// The whole program: the main menu over the table of screens, under the
// run-time fault box. Mouse use is settled before the first screen.
shell::Outcome run(shell::App& app, const Options& options = {});

}  // namespace app
