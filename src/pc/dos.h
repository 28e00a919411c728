#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "values/date.h"

// The DOS query routines (INT 21h). Drive numbers: DISKFIXED, DISKNOOPEN and
// DISKTOTAL take 0 = the default drive, 1 = A, 2 = B, ...; CURDRIVE, SETDRIVE
// and LASTDISK count 0 = A. Numbers go to the registers as 16-bit integers.
namespace pc {

int DOSMAJOR(Machine& pc);
int DOSMINOR(Machine& pc);
// Five characters: " 5.00" for DOS 5.0, " 3.30" for DOS 3.30.
std::string DOSVERSION(Machine& pc);
double DOSVALUE(Machine& pc);
// The last drive letter, 0 = A.
int LASTDISK(Machine& pc);
int CURDRIVE(Machine& pc);
void SETDRIVE(Machine& pc, int drive);
// True for a fixed disk. A drive that exists but refuses the question (as a
// network drive does) counts as fixed: it is no removable medium; an invalid
// drive is not fixed.
bool DISKFIXED(Machine& pc, int drive = 0);
bool DISKNOOPEN(Machine& pc, int drive = 0);
// Bytes on the drive, as the old routine counted them: sectors per cluster times
// bytes per sector kept to 16 bits, times the clusters; 0 for an invalid drive.
unsigned long DISKTOTAL(Machine& pc, int drive = 0);
// The date named by "YYYYMMDD"; the empty date for a text that names none.
values::Date STOD(std::string_view text);
// Sets the program's date (never the host's); false for a date DOS refuses, the
// empty date among them.
bool SETDATE(Machine& pc, const values::Date& date);
// Sets the program's time of day from "HH:MM:SS" (the two separators may be any
// characters); false for a time DOS refuses and for a text without two digits
// in each of its three places.
bool SETTIME(Machine& pc, std::string_view text);
// The current folder of the current drive, without drive letter or leading
// backslash; empty at the root.
std::string CURDIR(Machine& pc);

}  // namespace pc
