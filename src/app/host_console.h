#pragma once

#include "pc/host_machine.h"
#include "screen/term.h"

namespace app {

// The host machine's view of the program's console and keyboard: the console's
// mouse and colours, the key buffer of the term, the bell. The driver switches the
// console's mouse reporting on only while the term's mouse use is on.
pc::HostConsole host_console(screen::Term& term);

}  // namespace app
