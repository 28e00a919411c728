#pragma once

#include <cstdint>

#include "pc/machine.h"
#include "pc/registers.h"
#include "spooler/spooler.h"

namespace spooler {

// Where the spooler lays out its queue for a reader: consecutive 64-byte
// entries, each a zero-terminated file name, ending with an entry whose first
// byte is 0.
constexpr std::uint16_t kPrintQueueSegment = 0x6200;
constexpr std::uint16_t kPrintEntrySize = 64;
// The longest file name a request may name.
constexpr std::size_t kPrintNameMax = 255;
// PRINT's number on the multiplex interrupt (AH).
constexpr std::uint8_t kPrintMultiplexId = 0x01;

// PRINT, resident on INT 2Fh with AH = 01h, served over `spooler` with the
// request's names read from and the queue laid out in the machine's memory:
//   00h installed: AL = FFh when the spooler is there;
//   01h submit: DS:DX the submit packet (level byte 0, far pointer to the name);
//   02h remove the files matching DS:DX; 03h cancel all; 04h hold the queue,
//   DS:SI the queue, DX the error count; 05h release.
// A refused request sets the carry and gives the DOS error code in AX; an
// accepted one clears the carry and AX. Without the spooler only function 00h
// answers (AL = 00h) and the others leave the registers as they were.
class PrintService : public pc::ResidentProgram {
  public:
    explicit PrintService(Spooler& spooler) : spooler_(spooler) {}
    pc::Registers call(pc::Machine& pc, pc::Registers in) override;

  private:
    Spooler& spooler_;
};

}  // namespace spooler
