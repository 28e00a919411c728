#include "values/significant_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "values/digit_pairs.h"

namespace values {

namespace {

__extension__ typedef unsigned __int128 U128;  // GCC and Clang both have it

constexpr std::uint64_t kLow = 100'000'000'000'000;    // 10^14
constexpr std::uint64_t kHigh = 1'000'000'000'000'000;  // 10^15

constexpr auto kPowers = [] {
    std::array<U128, 23> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

int by_to_chars(double value, char (&digits)[15]) {
    char buf[32];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    digits[0] = buf[0];
    for (int i = 0; i < 14; ++i) digits[i + 1] = buf[i + 2];
    int exponent = 0;
    std::from_chars(buf + 17 + (buf[17] == '+' ? 1 : 0), written.ptr, exponent);
    return exponent;
}

}  // namespace

int significant_digits(double value, char (&digits)[15]) {
    const double a = std::fabs(value);
    // |value| = m * 2^-s with a whole m below 2^53; for 1e-7 <= |value| < 1e15
    // the scaled value m * 10^k (k = 14 - exponent, at most 21) fits in 128
    // bits and s stays below 128.
    if (!(a >= 1e-7 && a < 1e15)) return by_to_chars(value, digits);
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int s = 1075 - biased;  // a = m * 2^-s
    // floor(log10(a)) from the binary exponent (log10(2) ~ 78913 / 2^18), at
    // most one too low; the range checks below correct it.
    int exponent = ((biased - 1023) * 78913) >> 18;
    for (int tries = 0; tries < 3; ++tries) {
        const int k = 14 - exponent;
        if (k < 0 || k > 22 || s <= 0 || s >= 127) break;
        const U128 scaled = U128{m} * kPowers[static_cast<std::size_t>(k)];
        const U128 whole = scaled >> s;
        if (whole >= kHigh) {
            ++exponent;
            continue;
        }
        if (whole < kLow) {
            --exponent;
            continue;
        }
        const U128 rest = scaled & ((U128{1} << s) - 1);
        const U128 half = U128{1} << (s - 1);
        auto n = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (n & 1) != 0)) ++n;
        if (n == kHigh) {
            n = kLow;
            ++exponent;
        }
        // Two digits at a time, from the right.
        for (int i = 13; i >= 1; i -= 2) {
            const auto pair = static_cast<std::size_t>(n % 100) * 2;
            n /= 100;
            digits[i] = kDigitPairs[pair];
            digits[i + 1] = kDigitPairs[pair + 1];
        }
        digits[0] = static_cast<char>('0' + n);
        return exponent;
    }
    return by_to_chars(value, digits);
}

}  // namespace values
