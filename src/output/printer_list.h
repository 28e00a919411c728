#pragma once

#include "shell/app.h"

namespace output {

// The printer type list (F5): shows the printer models of PRCODES.DBF in name
// order; Enter stores the model's strings in PRCODE1S / PRCODE1R and PRNTR.MEM
// and gives true, Esc changes nothing and gives false.
bool CHGPRNTR(shell::App& app);

// Makes sure a printer type is in force before a printer report: loads PRNTR.MEM
// when it exists, otherwise runs the list. A PRNTR.MEM that is damaged, or is
// no file, is said so in a box and the list runs, as when there is none. False when the user left
// the list with Esc (the report is then abandoned).
bool CHOSEPRTR(shell::App& app);

}  // namespace output
