#pragma once

#include <cstdint>

namespace pc {

enum class Processor { k8086, k80286, k80386 };

// What the flags register reads back after `written` was written to it: bits 12
// to 15 always set on an 8086 or 8088, always clear on an 80286 in real mode;
// on an 80386 and later bits 12 to 14 keep what was written and bit 15 is clear.
constexpr std::uint16_t flags_read_back(Processor p, std::uint16_t written) {
    switch (p) {
        case Processor::k8086:
            return static_cast<std::uint16_t>(written | 0xF000);
        case Processor::k80286:
            return static_cast<std::uint16_t>(written & 0x0FFF);
        case Processor::k80386:
            break;
    }
    return static_cast<std::uint16_t>(written & 0x7FFF);
}

}  // namespace pc
