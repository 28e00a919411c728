#include "pc/machine.h"

namespace pc {

std::string Machine::peek_text(std::uint16_t segment, std::uint16_t offset, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < limit; ++i) {
        // The cast wraps the offset within the segment: FFFFh + 1 reads 0000h.
        const auto c = peek(segment, static_cast<std::uint16_t>(offset + i));
        if (c == 0) break;
        text += static_cast<char>(c);
    }
    return text;
}

void Machine::poke_text(std::uint16_t segment, std::uint16_t offset, std::string_view text) {
    for (char c : text) poke(segment, offset++, static_cast<std::uint8_t>(c));
    poke(segment, offset, 0);
}

}  // namespace pc
