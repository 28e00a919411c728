#pragma once

#include <string>
#include <string_view>

#include "pc/machine.h"
#include "values/date.h"

// The BIOS query routines: the processor, the ROM, the tick counter, the speaker.
namespace pc {

// 86, 286 or 386 by the flags test; every later processor is a 386.
int CPUTYPE(Machine& pc);
// "8086", "80286" or "80386".
std::string CPUNAME(Machine& pc);
// The date the ROM gives as "MM/DD/YY" at F000:FFF5. A year below 80 is 20YY,
// else 19YY (so a firmware of 2023 is not taken for 1923); the empty date when
// the ROM's text is no date.
values::Date ROMDATE(Machine& pc);
int MODELBYTE(Machine& pc);
// Whether `text` stands within the 8192 bytes from FE00:0000 (an empty text
// does not).
bool ROMFIND(Machine& pc, std::string_view text);
// Waits until the BIOS tick counter (18.2 a second) has moved on `ticks`; at once
// for 0 or less. It sleeps while it waits.
void DELAY(Machine& pc, int ticks);
// Starts the speaker at `hz`; below 20 Hz nothing happens.
void SOUNDON(Machine& pc, int hz);
void SOUNDOFF(Machine& pc);

}  // namespace pc
