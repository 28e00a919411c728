#pragma once

// ncursesw with its wide-character calls. curses.h names a global `struct screen`,
// which would collide with our namespace `screen`; the struct is only ever used
// through pointers, so it is renamed while the header is read. Include this last.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#define screen ncurses_screen
#include <curses.h>
#undef screen
