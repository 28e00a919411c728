// The 15 significant digits every rounding for display starts from: exactly
// printf's "%.14e", across magnitudes, at the powers of ten and at ties.
#include "values/significant_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// printf's digits and exponent of |v|, the reference.
std::string printf_reading(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 14);
    return digits + " e" + std::to_string(std::atoi(buf + 17));
}

std::string reading(double v) {
    char digits[15];
    const int exponent = values::significant_digits(v, digits);
    return std::string(digits, 15) + " e" + std::to_string(exponent);
}

TEST(SignificantDigits, MatchPrintfAtTheEdgesOfEveryDecade) {
    std::vector<double> values{2.675, 0.125, 1e-7, 1e15, 999999999999999.5, 9.999999999999995,
                               99999999.995, 733.764573879378, -0.005, 5e-324, 1.7976931348623157e308};
    for (int e = -9; e <= 17; ++e) {
        const double p = std::pow(10.0, e);
        for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 9.999999999999995,
                         p * 1.000000000000005, p * 0.5})
            values.push_back(v);
    }
    // Exact ties at the 16th digit: whole numbers with 16 digits ending in 5.
    for (double v : {1000000000000005.0, 1000000000000015.0, 123456789012345.5, 0.5000000000000005})
        values.push_back(v);
    for (double v : values) EXPECT_EQ(reading(v), printf_reading(v)) << v;
}

TEST(SignificantDigits, MatchPrintfOnRandomAmountsAndBits) {
    std::mt19937_64 random(20261224);
    std::uniform_real_distribution<double> cents(-1e9, 1e9);
    std::uniform_int_distribution<int> decade(-9, 16);
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        const double money = std::round(cents(random) * 100) / 100 / 3;
        const double scaled = std::ldexp(static_cast<double>(random() >> 11), -53) *
                              std::pow(10.0, decade(random));
        for (double v : {money, scaled}) {
            if (v == 0.0) continue;
            const bool same = reading(v) == printf_reading(v);
            EXPECT_TRUE(same) << v;
            mismatches += same ? 0 : 1;
        }
    }
}

}  // namespace
