#pragma once

#include <string>

namespace terminal {

// Why the terminal named by TERM cannot show the screen: TERM unset, a type
// with no terminfo entry, or one without cursor addressing (TERM=dumb and
// other printing terminals), which would run blind. Empty when it can.
// Looked up before curses starts, so that nothing is half set up (or leaked)
// when the answer is no. The curses calls must be open (open_curses()).
std::string terminal_type_problem();

}  // namespace terminal
