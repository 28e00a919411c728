#include "terminal/curses_calls.h"

#include "platform/shared_library.h"

namespace terminal {

namespace {

#define PELVERIN_STRING(x) #x
#define PELVERIN_SONAME(major) "libncursesw.so." PELVERIN_STRING(major)
// The wide-character library of the major version whose header this was built
// with; it brings its terminfo library (libtinfo) in with it, and dlsym on its
// handle finds that one's calls too.
constexpr const char* kLibrary = PELVERIN_SONAME(NCURSES_VERSION_MAJOR);
#undef PELVERIN_SONAME
#undef PELVERIN_STRING

bool bind_all(const platform::Symbols& bind, CursesCalls& c) {
    // Every one is needed: the first missing one ends the binding.
    return bind("tigetstr", c.tigetstr) && bind("tiparm", c.tiparm) &&
           bind("setupterm", c.setupterm) && bind("del_curterm", c.del_curterm) &&
           bind("curs_set", c.curs_set) && bind("raw", c.raw) && bind("keypad", c.keypad) &&
           bind("intrflush", c.intrflush) && bind("typeahead", c.typeahead) &&
           bind("reset_prog_mode", c.reset_prog_mode) && bind("newterm", c.newterm) &&
           bind("set_term", c.set_term) && bind("delscreen", c.delscreen) &&
           bind("endwin", c.endwin) && bind("set_escdelay", c.set_escdelay) &&
           bind("get_escdelay", c.get_escdelay) && bind("noecho", c.noecho) &&
           bind("nonl", c.nonl) && bind("leaveok", c.leaveok) && bind("scrollok", c.scrollok) &&
           bind("clearok", c.clearok) && bind("has_colors", c.has_colors) &&
           bind("start_color", c.start_color) && bind("init_pair", c.init_pair) &&
           bind("werase", c.werase) && bind("wrefresh", c.wrefresh) &&
           bind("wnoutrefresh", c.wnoutrefresh) && bind("doupdate", c.doupdate) &&
           bind("wmove", c.wmove) && bind("wattr_set", c.wattr_set) && bind("waddch", c.waddch) &&
           bind("waddnstr", c.waddnstr) && bind("wadd_wch", c.wadd_wch) &&
           bind("setcchar", c.setcchar) && bind("resizeterm", c.resizeterm) &&
           bind("beep", c.beep) && bind("cur_term", c.cur_terminal) &&
           bind("stdscr", c.std_window) && bind("curscr", c.cur_window) &&
           bind("LINES", c.screen_lines) && bind("COLS", c.screen_cols) &&
           bind("COLORS", c.colour_count) && bind("COLOR_PAIRS", c.colour_pairs) &&
           bind("acs_map", c.acs_chars);
}

const CursesCalls* g_calls = nullptr;

}  // namespace

const CursesCalls* open_curses(std::string& error) {
    if (g_calls == nullptr) g_calls = platform::open_library<CursesCalls>(kLibrary, bind_all);
    if (g_calls == nullptr) {
        error = std::string("cannot load the terminal library ") + kLibrary +
                ": install the package that has it (libncursesw6 on Debian)";
    }
    return g_calls;
}

const CursesCalls& curses() {
    return *g_calls;
}

}  // namespace terminal
