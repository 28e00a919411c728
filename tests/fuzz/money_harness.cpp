#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/harnesses.h"
#include "values/number_format.h"

namespace fuzz {

namespace {

void same_both_ways(double value, int decimals) {
    std::string quick, exact;
    values::append_plain(quick, value, decimals);
    values::append_plain_exact(exact, value, decimals);
    check(quick == exact, "the quick way's digits are the exact way's");
}

}  // namespace

// Fixed decimals the quick integer way against the digits' way, for any
// double and decimals: the value itself, its neighbours, and the half unit
// nearest it with its neighbours (where the two ways part if either is wrong).
int money(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const int decimals = data[8] % 18;
    same_both_ways(value, decimals);
    same_both_ways(std::nextafter(value, HUGE_VAL), decimals);
    same_both_ways(std::nextafter(value, -HUGE_VAL), decimals);
    if (!std::isfinite(value) || std::fabs(value) > 1e20) return 0;
    const double scale = std::pow(10.0, decimals);
    const double tie = (std::floor(value * scale) + 0.5) / scale;
    double up = tie, down = tie;
    same_both_ways(tie, decimals);
    for (int step = 0; step < 4; ++step) {
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
        same_both_ways(up, decimals);
        same_both_ways(down, decimals);
    }
    return 0;
}

}  // namespace fuzz
