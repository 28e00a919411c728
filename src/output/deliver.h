#pragma once

#include <string>
#include <string_view>

#include "shell/app.h"

namespace output {

// The notice that stands while a job goes to the printer.
inline constexpr std::string_view kPrintingNotice = "Printing . . . Press ESC to cancel";

// Hands finished printer output to where it goes: 'F' the print file named by
// FNAME (".PRN" added to a name without extension), written whole so that a
// failed write keeps the old file; anything else LPT1, with kPrintingNotice on
// the screen while the printer takes the job and Esc cancelling it. A failure
// is shown with ERRMESS, its whole cause included, and gives false; so does a
// cancelled job, without a box.
bool deliver(shell::App& app, char dest, std::string_view bytes);

// An error text about a file as a line of its own: its first letter a capital
// and the file's full path put back as the user named it:
// "Cannot create NODIR/REP.PRN: No such file or directory".
std::string as_named(std::string text, const std::string& full_path, std::string_view name);

}  // namespace output
