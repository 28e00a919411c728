#include "terminal/terminal_type.h"

#include <unistd.h>

#include <cstdlib>

// Last, so that their macros (move, clear, lines, columns, ...) reach no other
// header. term.h names curses' `struct screen` too, renamed as in curses_wide.h.
// clang-format off
#include "terminal/curses_wide.h"
#define screen ncurses_screen
#include <term.h>
#undef screen
// clang-format on

namespace terminal {

std::string terminal_type_problem() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return "TERM is not set: the terminal type is needed to draw the screen";
    const std::string type = term;
    int err = 0;
    if (::setupterm(term, STDOUT_FILENO, &err) != OK)
        return "cannot drive a terminal of type \"" + type + "\": it has no terminfo entry";
    const char* cup = ::tigetstr(const_cast<char*>("cup"));
    const bool addressing = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
    ::del_curterm(cur_term);
    if (!addressing)
        return "the terminal type \"" + type +
               "\" has no cursor addressing (cup): Pelverin needs a terminal that can place the "
               "cursor";
    return {};
}

}  // namespace terminal
