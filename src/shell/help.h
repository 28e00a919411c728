#pragma once

#include <string>
#include <vector>

#include "screen/term.h"
#include "shell/app.h"

namespace shell {

// Context help, the F1 action. The topic follows the routine that was waiting
// for input: the main menu has its key-assignment screen, the calculators their
// scrolling texts, and every other routine a box saying there is no help. Help
// inside help, the system statistics and the interest calculator only sound a
// tone. The line and field of the context are not used.
void HELP(App& app, const screen::HotKeyContext& context);

// Shows a scrolling help text in its window until the user closes it. The text
// ends at its first empty line; lines wider than the window are cut.
void SHOWHELP(App& app, const std::vector<std::string>& lines);

}  // namespace shell
