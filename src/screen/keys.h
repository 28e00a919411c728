#pragma once

// Key codes of the screen layer. Control letters arrive as their codes (Ctrl-W is
// 23, the same code as Ctrl-End), printable characters as their code-page-437 byte.
namespace screen::key {

constexpr int Up = 5, Down = 24, Left = 19, Right = 4;
constexpr int Home = 1, End = 6, PgUp = 18, PgDn = 3;
constexpr int CtrlHome = 29, CtrlEnd = 23, CtrlPgUp = 31, CtrlPgDn = 30;
constexpr int CtrlLeft = 26, CtrlRight = 2;
constexpr int Enter = 13, Esc = 27, Tab = 9, ShiftTab = 271;
constexpr int Backspace = 8, Del = 7, Ins = 22;
constexpr int CtrlW = 23, CtrlY = 25, CtrlT = 20, CtrlU = 21;
constexpr int F1 = 28, F2 = -1, F3 = -2, F4 = -3, F5 = -4, F6 = -5, F7 = -6, F8 = -7, F9 = -8,
              F10 = -9;

}  // namespace screen::key
