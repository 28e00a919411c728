// A small program of the screen layer on the real terminal console: it draws a
// known screen (colours, box lines, shades, arrows), then writes the code of each
// key it reads into row 21, and ends at Esc. The pseudo-terminal tests and the
// terminal-traffic benchmark drive it.
//
//   terminal_demo [--crash]    with --crash, '!' dies of SIGSEGV
//   'b' rings the bell (tone), 'f' redraws every cell in other colours, 'm'
//   switches mouse reporting on and off; row 22 shows the last mouse event and
//   row 23 the mouse state.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/cp437.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "terminal/terminal_console.h"

namespace {

void draw(screen::Screen& s, bool inverted) {
    using screen::cp437;
    s.fill(0, 0, screen::kRows - 1, screen::kCols - 1, ' ', inverted ? 0x4F : 0x07);
    s.fill(0, 0, 0, screen::kCols - 1, ' ', 0x1F);
    s.write(0, 28, " Pelverin terminal demo ", 0x1F);
    s.box(2, 5, 8, 40, cp437("╔═╗║╝═╚║"), 0x1E, ' ');
    s.write(4, 7, "Red on black", 0x04);
    s.write(5, 7, cp437("Shades ░▒▓█"), 0x07);
    s.write(6, 7, cp437("Arrows ↑↓←→"), 0x0A);
    s.write(7, 7, "Blink", 0x8E);
    s.box(10, 5, 14, 40, cp437("┌─┐│┘─└│"), 0x70, ' ');
    s.write(12, 7, "Black on white", 0x70);
    s.write(20, 0, "Last key:", 0x07);
    s.write(21, 0, "Keys:", 0x07);
}

}  // namespace

int main(int argc, char** argv) {
    const bool crash = argc > 1 && std::string(argv[1]) == "--crash";
    std::string error;
    auto console = terminal::TerminalConsole::open(error);
    if (!console) {
        std::fprintf(stderr, "terminal_demo: %s\n", error.c_str());
        return 2;
    }
    screen::Screen s;
    bool inverted = false;
    draw(s, inverted);
    s.set_cursor(21, 6);
    std::string keys;
    try {
        for (;;) {
            console->present(s);
            const screen::InputEvent e = console->read_event();
            if (e.mouse) {
                const auto& m = *e.mouse;
                const auto st = console->mouse_state();
                s.fill(22, 0, 23, screen::kCols - 1, ' ', inverted ? 0x4F : 0x07);
                s.write(22, 0,
                        "Mouse: " + std::to_string(static_cast<int>(m.kind)) + " " +
                            std::to_string(m.row) + " " + std::to_string(m.col) + " " +
                            std::to_string(m.button) + " " + std::to_string(m.wheel),
                        0x07);
                s.write(23, 0,
                        "State: " + std::to_string(st.row) + " " + std::to_string(st.col) + " " +
                            std::to_string(st.buttons) + " " + std::to_string(st.wheel),
                        0x07);
                continue;
            }
            const int k = e.key;
            if (k == 'm') console->set_mouse_reporting(!console->mouse_reporting());
            if (k == screen::key::Esc) break;
            if (crash && k == '!') std::raise(SIGSEGV);
            if (k == 'b') console->tone(440, 2);
            if (k == 'f') {
                inverted = !inverted;
                draw(s, inverted);
                s.write(21, 6, keys, 0x07);
            }
            s.fill(20, 10, 20, 79, ' ', inverted ? 0x4F : 0x07);
            s.write(20, 10, std::to_string(k), 0x0F);
            keys += std::to_string(k) + " ";
            s.write(21, 6, keys, 0x07);
            s.set_cursor(21, std::min(79, 6 + static_cast<int>(keys.size())));
        }
    } catch (const terminal::TerminalClosed& closed) {
        return closed.status();
    }
    return 0;
}
