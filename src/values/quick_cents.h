#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "values/digit_pairs.h"

namespace values {

// The eight decimal digits of v (below 10^8, zeros in front) as numbers 0 to
// 9 in the bytes of a word in memory order, each pair, then each digit, split
// off in all lanes at once (x / 100 as x * 5243 >> 19 below 43,699, x / 10 as
// x * 103 >> 10 below 100).
inline std::uint64_t eight_digits(std::uint32_t v) {
    std::uint64_t x = v / 10000 | static_cast<std::uint64_t>(v % 10000) << 32;
    const std::uint64_t hundreds = ((x * 5243) >> 19) & 0x0000007F0000007FULL;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    return tens | (x - tens * 10) << 8;
}

// An amount in cents as put_quick_plain(out, value, 2) writes it, inline for
// the rows of a schedule, when its whole part is below 10^8 and quick_units
// is sure of it (the same test on the same product): gives the end (at most
// 12 bytes; `out` has room for 16), or null for put_quick_plain to decide.
inline char* put_quick_cents(char* out, double value) {
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    const double t = std::fabs(value) * 100.0;
    if (!(t < 1e10)) return nullptr;  // NaN too
    const auto below = static_cast<std::int64_t>(t);
    const double fraction = t - static_cast<double>(below);
    if (std::fabs(fraction - 0.5) <= t * 1e-14) return nullptr;
    const auto units = static_cast<std::uint64_t>(below) + (fraction > 0.5 ? 1 : 0);
    if (units >= 10000000000ULL) return nullptr;
    if (units != 0 && value < 0.0) *out++ = '-';
    const auto whole = static_cast<std::uint32_t>(units / 100);
    const auto cents = static_cast<unsigned>(units % 100);
    // The whole part's digits in one word: the zeros in front (its low bytes,
    // all but a zero whole's one) shifted out, the bytes past its digits to be
    // written over; then the point and two digits.
    const std::uint64_t digits = eight_digits(whole);
    const int zeros = std::countr_zero(digits | (std::uint64_t{1} << 56)) & ~7;
    const std::uint64_t word = (digits + 0x3030303030303030ULL) >> zeros;
    std::memcpy(out, &word, sizeof word);
    out += 8 - zeros / 8;
    *out++ = '.';
    return put_pair(out, cents);
}

}  // namespace values
