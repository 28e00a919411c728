#pragma once

#include <cmath>

namespace testing_support {

// An amount as its nearest whole number of cents, so that tests compare money
// exactly.
inline long long cents(double v) {
    return std::llround(v * 100.0);
}

}  // namespace testing_support
