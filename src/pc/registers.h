#pragma once

#include <cstdint>

namespace pc {

// The registers an interrupt takes and gives back (8086 general, index and
// segment registers, and the carry flag, by which DOS says "refused").
struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
    bool carry = false;

    static constexpr std::uint8_t low(std::uint16_t r) { return static_cast<std::uint8_t>(r); }
    static constexpr std::uint8_t high(std::uint16_t r) {
        return static_cast<std::uint8_t>(r >> 8);
    }
    static constexpr std::uint16_t word(std::uint8_t high, std::uint8_t low) {
        return static_cast<std::uint16_t>(high << 8 | low);
    }
    std::uint8_t al() const { return low(ax); }
    std::uint8_t ah() const { return high(ax); }
    std::uint8_t bl() const { return low(bx); }
    std::uint8_t bh() const { return high(bx); }
    std::uint8_t cl() const { return low(cx); }
    std::uint8_t ch() const { return high(cx); }
    std::uint8_t dl() const { return low(dx); }
    std::uint8_t dh() const { return high(dx); }
    void set_al(std::uint8_t v) { ax = word(ah(), v); }
    void set_ah(std::uint8_t v) { ax = word(v, al()); }
    void set_bl(std::uint8_t v) { bx = word(bh(), v); }

    bool operator==(const Registers&) const = default;
};

}  // namespace pc
