/*
 * Loads the terminfo entry named by TERM just long enough to test one capability, and answers with
 * a message or an empty string.
 */
#include "terminal/terminal_type.h"

#include <unistd.h>

#include <cstdlib>

// Last, so that its macros reach no other header.
#include "terminal/curses_calls.h"

namespace terminal {

std::string terminal_type_problem() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0')
        return "TERM is not set: the terminal type is needed to draw the screen";
    const std::string type = term;
    int err = 0;
    // With a null third argument, setupterm would print its own message and exit on failure.
    if (curses().setupterm(term, STDOUT_FILENO, &err) != OK)
        return "cannot drive a terminal of type \"" + type + "\": it has no terminfo entry";
    const char* cup = curses().tigetstr(const_cast<char*>("cup"));
    const bool addressing = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
    // Frees the entry setupterm loaded; `cup` may point into it, so it is tested first.
    curses().del_curterm(*curses().cur_terminal);
    if (!addressing)
        return "the terminal type \"" + type +
               "\" has no cursor addressing (cup): Pelverin needs a terminal that can place the "
               "cursor";
    return {};
}

}  // namespace terminal
