#pragma once

#include <optional>

#include "pc/machine.h"
#include "pc/mouse_module.h"

// The mouse routines over the mouse driver (INT 33h) on the text screen: rows and
// columns are cells, the driver's pixels cell × 8. The module on top remembers
// whether a mouse was found, lets the program switch mouse use off, and turns
// clicks into keys (its state: Machine::mouse_module()).
namespace pc {

// Resets the driver; true when one is there.
bool MOUSEINIT(Machine& pc);
// 3 for a three-button mouse, else 2.
int MOUSEBTNS(Machine& pc);
// The buttons held: bit 0 left, bit 1 right, bit 2 middle.
int MOUSESTATE(Machine& pc);
bool MOUSELEFT(Machine& pc);
bool MOUSERIGHT(Machine& pc);
bool MOUSEMIDDL(Machine& pc);
void MOUSESHOW(Machine& pc);
void MOUSEHIDE(Machine& pc);
// The pointer's row; with a row, first puts it there.
int MOUSEROW(Machine& pc, std::optional<int> row = std::nullopt);
// The pointer's column; with a column, first puts it there.
int MOUSECOL(Machine& pc, std::optional<int> col = std::nullopt);
// Keeps the pointer within the cells from top, left to bottom, right.
void MOUSEAREA(Machine& pc, int top, int left, int bottom, int right);
// The text cursor: with a character code the cell under the pointer shows that
// character, without one it keeps its own; either way its colours inverted.
void MOUSECHAR(Machine& pc, std::optional<int> code = std::nullopt);
// Whether a mouse is there to use: false while mouse use is off; a reset that
// failed is tried again at every call, one that succeeded never repeated.
bool MOUSETHERE(Machine& pc);
// Returns the off flag as it stood; with an argument (true: mouse use on) sets
// it to the argument's negation.
bool MOUSESET(Machine& pc, std::optional<bool> on = std::nullopt);
// Returns the kept value as it stood; with an argument, keeps that.
MouseAssist MOUSEASSIS(Machine& pc, std::optional<MouseAssist> value = std::nullopt);
// Shows a check mark under the pointer for a tick.
void MOUSECHECK(Machine& pc);
// Waits for a key, a click counting as one: right Esc (27), left Enter (13),
// middle a blank (32), each once the button is up again. Hot keys are returned
// like other keys. It sleeps between looks at the mouse.
int MOUSEKEY(Machine& pc);

}  // namespace pc
