/*
 * Opens the routine frame first, then sets the screen colour.
 */
#include "calc/entry.h"

namespace calc {

Entry::Entry(shell::App& app, const char* name, int line) : routine(app.term, name, line) {
    app.term.set_colour(app.colours.MNORMAL);
}

}  // namespace calc
