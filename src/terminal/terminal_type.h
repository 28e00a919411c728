#pragma once

#include <string>

namespace screen::terminal {

// Why the terminal cannot show the screen, empty when it can. Asked in two
// steps around curses' start, so that the terminal's entry is read once:
// before it, whether TERM names a type at all; after it, whether curses found
// an entry for it (`found`) and whether that entry can place the cursor
// (TERM=dumb and other printing terminals cannot, and would run blind). On an
// answer other than empty the caller ends curses again before drawing anything.
std::string terminal_unnamed_problem();
std::string terminal_entry_problem(bool found);

}  // namespace screen::terminal
