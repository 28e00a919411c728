#pragma once

#include <string>

#include "pc/machine.h"

// The five toolkit routines the statistics screen asks, our own, over the
// emulated PC.
namespace sysinfo {

// The default drive's letter ("C").
std::string FT_DEFAULT(pc::Machine& pc);
// The display adapter: 0 monochrome, 1 CGA, 2 EGA, 3 VGA.
int FT_ADAPTER(pc::Machine& pc);
// The default drive's size and free space in bytes; 0 when DOS cannot say.
double FT_DSKSIZE(pc::Machine& pc);
double FT_DSKFREE(pc::Machine& pc);
// Conventional memory in kilobytes (640).
int FT_SYSMEM(pc::Machine& pc);

}  // namespace sysinfo
