#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"

// The DOS background print spooler, PRINT, reached through the multiplex
// interrupt (INT 2Fh, AH = 01h).
namespace spooler {

bool PRINTTHERE(pc::Machine& pc);
// Queues a file; the AX the spooler gave back: 0 when it took the file, the DOS
// error code when it refused it.
int PRINTSEND(pc::Machine& pc, const std::string& file);
// Takes the files matching the name (DOS wildcards allowed) off the queue; AX as
// for PRINTSEND.
int PRINTDEL(pc::Machine& pc, const std::string& file);
void PRINTKILL(pc::Machine& pc);
void PRINTHOLD(pc::Machine& pc);
void PRINTGO(pc::Machine& pc);
// The spooler's error count. Leaves the queue held (PRINTGO releases it).
int PRINTERRS(pc::Machine& pc);
// How many files are queued. Leaves the queue held.
int PRINTCOUNT(pc::Machine& pc);
// The name of queued file n, from 1 (the file printing now) to PRINTCOUNT; ""
// outside that range. Leaves the queue held.
std::string PRINTFILE(pc::Machine& pc, int n);
// Every queued file's name in queue order, the queue released afterwards;
// nothing (not an empty list) without the spooler.
std::optional<std::vector<std::string>> PRINTFILES(pc::Machine& pc);

}  // namespace spooler
