#pragma once

#include <string>

#include "pc/machine.h"

// The DOS extensions reached through the multiplex interrupt (INT 2Fh): APPEND's
// search path and KEYB's keyboard layout.
namespace pc {

bool APPENDTHER(Machine& pc);
// APPEND's path list; meaningful only when APPENDTHER is true.
std::string APPENDPATH(Machine& pc);
// The two letters of KEYB's layout ("GR", "UK", ...); "" without KEYB.
std::string KEYBCODE(Machine& pc);
void KEYBUS(Machine& pc);
void KEYBNATION(Machine& pc);

}  // namespace pc
