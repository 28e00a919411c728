/*
 * Turns a register-level print request into calls on the spooler and their outcome back into
 * registers. File names pass through the emulated memory: read from it for submit and remove,
 * written to it for the queue listing.
 */
#include "pc/print_service.h"

#include <string>
#include <vector>

namespace platform::pc {

namespace {

// A name without a closing zero is cut at 255 characters, and the offset wraps within its segment
// instead of running into the next.
std::string text_at(const RealMemory& memory, std::uint16_t segment, std::uint16_t offset) {
    std::string text;
    for (std::size_t i = 0; i < kPrintNameMax; ++i) {
        const std::uint8_t c = memory.get(segment, static_cast<std::uint16_t>(offset + i));
        if (c == 0) break;
        text += static_cast<char>(c);
    }
    return text;
}

Registers answer(Registers out, int code) {
    out.carry = code != kDosOk;
    out.ax = static_cast<std::uint16_t>(code);
    return out;
}

// Each entry starts at a multiple of 64, so the third name lies at offset 128. The last write puts
// the end mark, at offset 0 for an empty queue.
void lay_out_queue(RealMemory& memory, const std::vector<std::string>& files) {
    std::uint16_t offset = 0;
    for (const auto& f : files) {
        // An entry holds 63 characters and its closing zero.
        memory.set_text(kPrintQueueSegment, offset,
                        std::string_view(f).substr(0, kPrintEntrySize - 1));
        offset = static_cast<std::uint16_t>(offset + kPrintEntrySize);
    }
    memory.set(kPrintQueueSegment, offset, 0);
}

}  // namespace

Registers serve_print(Spooler& spooler, RealMemory& memory, Registers in) {
    Registers out = in;
    if (in.ah() != 0x01) return in;
    if (in.al() == 0x00) {
        out.set_al(spooler.installed() ? 0xFF : 0x00);
        return out;
    }
    if (in.al() > 0x05 || !spooler.installed()) return in;
    switch (in.al()) {
        case 0x01: {
            // Both words of the far pointer are stored low byte first: 34h then 12h reads as
            // 1234h.
            const std::uint16_t name_offset =
                memory.get(in.ds, in.dx + 1u) |
                static_cast<std::uint16_t>(memory.get(in.ds, in.dx + 2u) << 8);
            const std::uint16_t name_segment =
                memory.get(in.ds, in.dx + 3u) |
                static_cast<std::uint16_t>(memory.get(in.ds, in.dx + 4u) << 8);
            return answer(out, spooler.submit(text_at(memory, name_segment, name_offset)));
        }
        case 0x02:
            return answer(out, spooler.remove(text_at(memory, in.ds, in.dx)));
        case 0x03:
            spooler.cancel_all();
            return answer(out, kDosOk);
        case 0x04:
            // The queue is held before it is copied, and stays held on return.
            spooler.hold();
            lay_out_queue(memory, spooler.queue());
            out.ds = kPrintQueueSegment;
            out.si = 0;
            out.dx = static_cast<std::uint16_t>(spooler.errors());
            out.carry = false;
            return out;
        default:  // 05h
            spooler.release();
            return answer(out, kDosOk);
    }
}

}  // namespace platform::pc
