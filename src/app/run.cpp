#include "app/run.h"

#include "app/routines.h"
#include "shell/main_menu.h"

namespace program {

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

shell::Outcome run(shell::App& app) {
    const shell::Routines all = routines();
    return shell::run_guarded(app, [&] { return shell::MAIN(app, all); });
}

}  // namespace program
