#pragma once

#include <string>
#include <string_view>

// The terminal console's signal handling and the putting back of the terminal,
// apart from its drawing and keys. The handlers only note what came; the
// console looks at the notes where it waits for input. A crash, or another
// signal whose default action ends the process, puts the terminal back itself
// (one async-signal-safe write and the saved modes) and then dies of it.
// restore_terminal() (terminal_console.h) is the orderly way back.
namespace terminal {

// Turns off every mouse mode the console may have switched on.
inline constexpr std::string_view kMouseOff = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";

// Writes all of `bytes` to the terminal (standard output) with the platform's
// write_all; gives up on an error.
void write_to_terminal(std::string_view bytes);

// A terminfo string without its padding ($<5>): the terminal needs none.
std::string without_padding(const char* cap);

// Before curses starts: saves the terminal's modes, forgets what earlier
// handlers noted and takes the signals. SIGTERM, SIGHUP and SIGINT end the
// session (one ignored at the start stays ignored); SIGTSTP (unless ignored:
// no job control), SIGCONT and SIGWINCH are noted for the console.
void install_signal_handlers();
// Puts back every action install_signal_handlers() replaced.
void uninstall_signal_handlers();

// Once curses has the terminal: the restore sequence a crash writes is taken
// from the terminal's entry, and the terminal counts as held (restore_terminal()
// has something to do).
void hold_terminal();
// Curses holds the terminal: restore_terminal() has not run since.
bool terminal_held();
// The console draws again after a restore: the terminal is held again.
void hold_terminal_again();
// Where the last frame left the cursor: a terminal without an alternate screen
// gets it back there when curses ends (curses leaves it on the bottom row).
void note_cursor(int row, int col);

// What the handlers noted since the last look.
int close_signal();  // SIGTERM, SIGHUP or SIGINT; 0 for none (not cleared)
bool take_suspend_request();
bool take_continued();
bool take_resize();
bool resize_pending();  // a resize noted and not taken yet

// Whether Ctrl-Z can stop the program: SIGTSTP was not ignored at the start.
bool job_control();
// Stops the whole process group, as Ctrl-Z in a cooked terminal does (so that a
// parent, make or a script, stops with us and the shell takes the terminal),
// and returns once continued. Curses must have let go of the terminal first.
void stop_for_job_control();

}  // namespace terminal
