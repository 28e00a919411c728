#include "app/host_console.h"

namespace app {

pc::HostConsole host_console(screen::Term& term) {
    return pc::HostConsole{
        // With mouse use off for the run the mouse is the terminal's: the
        // emulated driver finds none (the statistics window says so), and the
        // terminal's reporting stays off.
        .has_mouse = [&term] { return term.mouse_use() && term.console().has_mouse(); },
        .mouse_reporting =
            [&term](bool on) {
                if (!on || term.mouse_use()) term.console().set_mouse_reporting(on);
            },
        .mouse =
            [&term] {
                const screen::MouseState m = term.console().mouse_state();
                return pc::PointerReport{
                    .row = m.row, .col = m.col, .buttons = m.buttons, .events = m.events};
            },
        .is_color = [&term] { return term.is_color(); },
        .inkey = [&term] { return term.inkey(); },
        .wait_key = [&term] { return term.wait_raw(); },
        .keyboard = [&term](int key) { term.feed(key); },
        .bell = [&term](double hz) { term.tone(hz, 1); },
    };
}

}  // namespace app
