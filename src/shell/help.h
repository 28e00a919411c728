#pragma once

#include <string>
#include <vector>

#include "screen/term.h"
#include "shell/app.h"
#include "shell/screen_table.h"

namespace shell {

// Context help, the F1 action. The topic is the help of the waiting routine's
// row in the table of screens: the main menu's key-assignment screen, a
// calculator's scrolling text, a tone alone, and for a routine without a row a
// box saying there is no help. Help inside help only sounds the tone. The line
// and field of the context are not used.
void HELP(App& app, const screen::HotKeyContext& context, const ScreenTable& screens);

// Shows a scrolling help text in its window until the user closes it. The text
// ends at its first empty line; lines wider than the window are cut.
void SHOWHELP(App& app, const std::vector<std::string>& lines);

}  // namespace shell
