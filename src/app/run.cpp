#include "app/run.h"

#include <cctype>
#include <string>

#include "app/screens.h"
#include "output/write_wait.h"
#include "platform/write_wait.h"
#include "shell/main_menu.h"

namespace app {

shell::App make_app(screen::Term& term, const Machine& machine) {
    return shell::App{
        .term = term,
        .colours = shell::ColourSet::for_display(term.is_color()),
        .workdir = machine.workdir,
        .clock = machine.clock,
        .printer = machine.printer,
        .pc = machine.pc,
    };
}

bool mouse_from_environment(const char* value) {
    if (value == nullptr) return true;
    std::string v(value);
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v != "off" && v != "no" && v != "false" && v != "0";
}

shell::Outcome run(shell::App& app, const Options& options) {
    // Switched on here, once, rather than by the emulated mouse driver: the
    // statistics window's question whether a mouse is there never switches
    // reporting itself (and finds none when the mouse is left to the terminal).
    app.term.set_mouse_use(options.mouse);
    // The screens never wait on a file without a way out.
    output::ScreenWriteWait wait(app);
    platform::WriteWaitScope waiting(wait);
    shell::Outcome outcome = shell::run_guarded(app, [&] { return shell::MAIN(app, screens()); });
    app.term.set_mouse_use(false);
    return outcome;
}

}  // namespace app
