#pragma once

#include <string>

// Only for its types and constants (WINDOW, SCREEN, cchar_t, KEY_F, A_BOLD, ...):
// nothing of the library is linked. Last among the includes of a file, as
// curses_wide.h says.
#include "terminal/curses_wide.h"

struct term;  // TERMINAL of term.h, only ever used through a pointer

// The calls of ncursesw and of its terminfo library (tinfo) that the terminal
// console makes, opened with dlopen when the screens first need them: a
// subcommand of the command line, which never draws a screen, maps neither.
// Each member has the type of the function of the same name in curses.h; the
// library's variables are reached through pointers.
namespace terminal {

struct CursesCalls {
    // terminfo
    decltype(&::tigetstr) tigetstr;
    decltype(&::tiparm) tiparm;
    int (*setupterm)(const char*, int, int*);
    int (*del_curterm)(struct term*);
    decltype(&::curs_set) curs_set;
    decltype(&::raw) raw;
    decltype(&::keypad) keypad;
    decltype(&::intrflush) intrflush;
    decltype(&::typeahead) typeahead;
    decltype(&::reset_prog_mode) reset_prog_mode;
    // curses
    decltype(&::newterm) newterm;
    decltype(&::set_term) set_term;
    decltype(&::delscreen) delscreen;
    decltype(&::endwin) endwin;
    decltype(&::set_escdelay) set_escdelay;
    decltype(&::get_escdelay) get_escdelay;
    decltype(&::noecho) noecho;
    decltype(&::nonl) nonl;
    decltype(&::leaveok) leaveok;
    decltype(&::scrollok) scrollok;
    decltype(&::clearok) clearok;
    decltype(&::has_colors) has_colors;
    decltype(&::start_color) start_color;
    decltype(&::init_pair) init_pair;
    decltype(&::werase) werase;
    decltype(&::wrefresh) wrefresh;
    decltype(&::wnoutrefresh) wnoutrefresh;
    decltype(&::doupdate) doupdate;
    decltype(&::wmove) wmove;
    decltype(&::wattr_set) wattr_set;
    decltype(&::waddch) waddch;
    decltype(&::waddnstr) waddnstr;
    decltype(&::wadd_wch) wadd_wch;
    decltype(&::setcchar) setcchar;
    decltype(&::resizeterm) resizeterm;
    decltype(&::beep) beep;
    // The library's variables.
    struct term** cur_terminal;  // cur_term
    WINDOW** std_window;         // stdscr
    WINDOW** cur_window;         // curscr
    int* screen_lines;           // LINES
    int* screen_cols;            // COLS
    int* colour_count;           // COLORS
    int* colour_pairs;           // COLOR_PAIRS
    chtype* acs_chars;           // acs_map, indexed by the line-drawing letter
};

// The calls, the library opened at the first call and kept open; nullptr (and
// why in `error`) when it cannot be opened or lacks one of them.
const CursesCalls* open_curses(std::string& error);

// The calls once open_curses() has succeeded.
const CursesCalls& curses();

}  // namespace terminal
