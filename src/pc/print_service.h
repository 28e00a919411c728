#pragma once

#include <cstdint>

#include "pc/real_memory.h"
#include "pc/registers.h"
#include "pc/spooler.h"

namespace platform::pc {

// Where the spooler lays out its queue for a reader: consecutive 64-byte
// entries, each a zero-terminated file name, ending with an entry whose first
// byte is 0.
constexpr std::uint16_t kPrintQueueSegment = 0x6200;
constexpr std::uint16_t kPrintEntrySize = 64;
// The longest file name a request may name.
constexpr std::size_t kPrintNameMax = 255;

// INT 2Fh with AH = 01h, the PRINT spooler's calls, served over `spooler` with
// the request's names and the queue in `memory`:
//   00h installed: AL = FFh when the spooler is there;
//   01h submit: DS:DX the submit packet (level byte 0, far pointer to the name);
//   02h remove the files matching DS:DX; 03h cancel all; 04h hold the queue,
//   DS:SI the queue, DX the error count; 05h release.
// A refused request sets the carry and gives the DOS error code in AX; an
// accepted one clears the carry and AX. Without the spooler only function 00h
// answers (AL = 00h) and the others leave the registers as they were.
Registers serve_print(Spooler& spooler, RealMemory& memory, Registers in);

}  // namespace platform::pc
