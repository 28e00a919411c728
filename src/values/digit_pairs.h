#pragma once

#include <cstring>

namespace values {

// "00" to "99" one after another: two digits of a number at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digits of `v` (below 100) at `out`; gives the end.
inline char* put_pair(char* out, unsigned v) {
    std::memcpy(out, kDigitPairs + 2 * v, 2);
    return out + 2;
}

}  // namespace values
