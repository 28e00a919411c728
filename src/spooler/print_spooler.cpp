#include "spooler/print_spooler.h"

#include "spooler/print_service.h"

namespace spooler {

using pc::kMultiplex;
using pc::kProgramDataSegment;

using pc::Machine;
using pc::Registers;

namespace {

// Where a request's packet and name are put for the spooler to read.
constexpr std::uint16_t kPacketOffset = 0x0000;
constexpr std::uint16_t kNameOffset = 0x0010;

Registers print(Machine& pc, std::uint8_t function, Registers r = {}) {
    r.ax = Registers::word(0x01, function);
    return pc.interrupt(kMultiplex, r);
}

// The name of a request where the spooler reads it, cut to the longest it takes.
void put_name(Machine& pc, const std::string& file) {
    pc.poke_text(kProgramDataSegment, kNameOffset, std::string_view(file).substr(0, kPrintNameMax));
}

// The queue as the spooler lays it out while held: the number of entries before
// the ending one.
int count_entries(Machine& pc, const Registers& r) {
    int n = 0;
    while (pc.peek(r.ds, static_cast<std::uint16_t>(r.si + n * kPrintEntrySize)) != 0) ++n;
    return n;
}

}  // namespace

bool PRINTTHERE(Machine& pc) {
    return print(pc, 0x00).al() == 0xFF;
}

int PRINTSEND(Machine& pc, const std::string& file) {
    put_name(pc, file);
    pc.poke(kProgramDataSegment, kPacketOffset, 0);  // level 0
    pc.poke(kProgramDataSegment, kPacketOffset + 1, static_cast<std::uint8_t>(kNameOffset));
    pc.poke(kProgramDataSegment, kPacketOffset + 2, static_cast<std::uint8_t>(kNameOffset >> 8));
    pc.poke(kProgramDataSegment, kPacketOffset + 3, static_cast<std::uint8_t>(kProgramDataSegment));
    pc.poke(kProgramDataSegment, kPacketOffset + 4,
            static_cast<std::uint8_t>(kProgramDataSegment >> 8));
    Registers r;
    r.ds = kProgramDataSegment;
    r.dx = kPacketOffset;
    return print(pc, 0x01, r).ax;
}

int PRINTDEL(Machine& pc, const std::string& file) {
    put_name(pc, file);
    Registers r;
    r.ds = kProgramDataSegment;
    r.dx = kNameOffset;
    return print(pc, 0x02, r).ax;
}

void PRINTKILL(Machine& pc) {
    print(pc, 0x03);
}

void PRINTHOLD(Machine& pc) {
    print(pc, 0x04);
}

void PRINTGO(Machine& pc) {
    print(pc, 0x05);
}

int PRINTERRS(Machine& pc) {
    return print(pc, 0x04).dx;
}

int PRINTCOUNT(Machine& pc) {
    return count_entries(pc, print(pc, 0x04));
}

std::string PRINTFILE(Machine& pc, int n) {
    const Registers r = print(pc, 0x04);
    if (n < 1 || n > count_entries(pc, r)) return "";
    return pc.peek_text(r.ds, static_cast<std::uint16_t>(r.si + (n - 1) * kPrintEntrySize),
                        kPrintEntrySize);
}

std::optional<std::vector<std::string>> PRINTFILES(Machine& pc) {
    if (!PRINTTHERE(pc)) return std::nullopt;
    std::vector<std::string> files;
    for (int n = 1; n <= PRINTCOUNT(pc); ++n) files.push_back(PRINTFILE(pc, n));
    PRINTGO(pc);
    return files;
}

}  // namespace spooler
