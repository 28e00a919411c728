/*
 * Answers questions about the PC by reading its flags and memory, and works the speaker through
 * its ports, all by way of the Machine passed in. Nothing is kept here between calls. CPUTYPE
 * alters the flags only for its test, and ROMDATE leaves the check of its text to STOD.
 */
#include "pc/bios.h"

#include <algorithm>

#include "pc/dos.h"

namespace pc {

namespace {

constexpr std::uint16_t kHighNibble = 0xF000;
constexpr std::chrono::milliseconds kTick(55);

}  // namespace

// The top four flag bits tell the types apart: if they all read back set after being cleared it is
// an 86, if they all read back clear after being set a 286. The caller's flags go back before the
// return.
int CPUTYPE(Machine& pc) {
    const std::uint16_t saved = pc.read_flags();
    pc.write_flags(static_cast<std::uint16_t>(saved & ~kHighNibble));
    int type = 386;
    if ((pc.read_flags() & kHighNibble) == kHighNibble) {
        type = 86;
    } else {
        pc.write_flags(static_cast<std::uint16_t>(saved | kHighNibble));
        if ((pc.read_flags() & kHighNibble) == 0) type = 286;
    }
    pc.write_flags(saved);
    return type;
}

std::string CPUNAME(Machine& pc) {
    switch (CPUTYPE(pc)) {
        case 86:
            return "8086";
        case 286:
            return "80286";
        default:
            return "80386";
    }
}

values::Date ROMDATE(Machine& pc) {
    std::string text;
    for (std::uint16_t i = 0; i < 8; ++i)
        text +=
            static_cast<char>(pc.peek(kRomSegment, static_cast<std::uint16_t>(kRomDateOffset + i)));
    const std::string year = text.substr(6, 2);
    // Compared as text: "79" gives 2079 and "80" gives 1980.
    const std::string century = year >= "00" && year < "80" ? "20" : "19";
    return STOD(century + year + text.substr(0, 2) + text.substr(3, 2));
}

int MODELBYTE(Machine& pc) {
    return pc.peek(kRomSegment, kModelByteOffset);
}

bool ROMFIND(Machine& pc, std::string_view text) {
    if (text.empty() || text.size() > kRomWindowSize) return false;
    const auto first = static_cast<std::uint8_t>(text[0]);
    // The size check above keeps this from going below zero.
    const std::size_t last_start = kRomWindowSize - text.size();
    for (std::size_t at = 0; at <= last_start; ++at) {
        if (pc.peek(kRomWindowSegment, static_cast<std::uint16_t>(at)) != first) continue;
        std::size_t n = 1;
        while (n < text.size() && pc.peek(kRomWindowSegment, static_cast<std::uint16_t>(at + n)) ==
                                      static_cast<std::uint8_t>(text[n]))
            ++n;
        if (n == text.size()) return true;
    }
    return false;
}

void DELAY(Machine& pc, int ticks) {
    const auto wanted = static_cast<std::int16_t>(ticks);
    const std::uint16_t start = pc.peek_word(kBiosDataSegment, kTickCountOffset);
    for (;;) {
        // Unsigned subtraction survives the counter's wrap: from 0xFFFF to 0x0002 is 3 ticks.
        const auto gone = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(pc.peek_word(kBiosDataSegment, kTickCountOffset) - start));
        if (gone >= wanted) return;
        // The counter decides when to stop, so it is read again after each sleep.
        pc.pause(kTick * std::max(1, wanted - gone));
    }
}

void SOUNDON(Machine& pc, int hz) {
    const auto f = static_cast<std::int16_t>(hz);
    if (f < 20) return;
    const auto divisor = static_cast<std::uint16_t>(kTimerHz / f);
    pc.out(kTimerCommandPort, 0xB6);
    pc.out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor & 0xFF));
    pc.out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor >> 8));
    // Only the two low bits change; the port's others are read and written back.
    pc.out(kSpeakerPort, static_cast<std::uint8_t>(pc.in(kSpeakerPort) | 0x03));
}

void SOUNDOFF(Machine& pc) {
    pc.out(kSpeakerPort, static_cast<std::uint8_t>(pc.in(kSpeakerPort) & ~0x03));
}

}  // namespace pc
