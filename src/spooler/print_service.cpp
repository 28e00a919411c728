/*
 * Serves the print calls of the emulated machine: the registers choose a spooler method, file
 * names are read from the machine's memory, and the result goes back in the registers. A call with
 * another multiplex id or an unknown function gets its registers back unchanged.
 */
#include "spooler/print_service.h"

#include <string>
#include <vector>

namespace spooler {

using pc::Machine;
using pc::Registers;

namespace {

Registers answer(Registers out, int code) {
    out.carry = code != kDosOk;
    out.ax = static_cast<std::uint16_t>(code);
    return out;
}

void lay_out_queue(Machine& pc, const std::vector<std::string>& files) {
    std::uint16_t offset = 0;
    for (const auto& f : files) {
        // An entry holds 63 characters and its closing zero.
        pc.poke_text(kPrintQueueSegment, offset,
                     std::string_view(f).substr(0, kPrintEntrySize - 1));
        offset = static_cast<std::uint16_t>(offset + kPrintEntrySize);
    }
    // A zero where the next name would start ends the list, so an empty queue is one zero at
    // offset 0.
    pc.poke(kPrintQueueSegment, offset, 0);
}

}  // namespace

Registers PrintService::call(Machine& pc, Registers in) {
    Registers out = in;
    if (in.ah() != kPrintMultiplexId) return in;
    if (in.al() == 0x00) {
        out.set_al(spooler_.installed() ? 0xFF : 0x00);
        return out;
    }
    if (in.al() > 0x05 || !spooler_.installed()) return in;
    switch (in.al()) {
        case 0x01: {
            const auto at = [&](unsigned i) {
                return pc.peek(in.ds, static_cast<std::uint16_t>(in.dx + i));
            };
            // DS:DX points to a packet whose bytes 1-2 hold the name's offset and 3-4 its segment,
            // low byte first: 34h, 12h give 1234h.
            const auto name_offset = Registers::word(at(2), at(1));
            const auto name_segment = Registers::word(at(4), at(3));
            return answer(out,
                          spooler_.submit(pc.peek_text(name_segment, name_offset, kPrintNameMax)));
        }
        case 0x02:
            return answer(out, spooler_.remove(pc.peek_text(in.ds, in.dx, kPrintNameMax)));
        case 0x03:
            spooler_.cancel_all();
            return answer(out, kDosOk);
        case 0x04:
            // Holding before the listing keeps waiting jobs in place while the caller reads it;
            // function 05h lets them go on.
            spooler_.hold();
            lay_out_queue(pc, spooler_.queue());
            out.ds = kPrintQueueSegment;
            out.si = 0;
            out.dx = static_cast<std::uint16_t>(spooler_.errors());
            out.carry = false;
            return out;
        default:  // 05h
            spooler_.release();
            return answer(out, kDosOk);
    }
}

}  // namespace spooler
