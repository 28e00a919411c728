#pragma once

#include <string>
#include <string_view>

#include "shell/app.h"

namespace output {

// The destination menu " Output Options ": "F" file, "P" printer, "W" worksheet
// file (offered when SHOWK1 is true), "Q" nothing. Its menu variable is the
// caller's CH2, which it leaves on the item chosen (0 after Esc).
char DEST(shell::App& app, int top, int left, int bottom, int right, std::string_view colours,
          int& CH2);

// Whether LPT1 is ready; while it is not, asks the user to fix it. False when the
// user gave up with Esc, or (after a box naming it) when the printer setting
// can never print.
bool ISPRINT(shell::App& app);

// Asks for the output file name into FNAME (absent after Esc), with ".WK1" added
// for a worksheet and the question before an existing file is overwritten.
void GETFNAME(shell::App& app);

// The file a print to FNAME writes: FNAME trimmed, with ".PRN" when it has no ".".
std::string print_file_name(std::string_view fname);

}  // namespace output
