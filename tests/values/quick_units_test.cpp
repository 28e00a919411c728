// The quick integer way of formatting fixed decimals against the digits' way,
// over millions of values: what schedules give, random magnitudes, and values
// at and next to every kind of half unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "values/number_format.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long kScale = 10;  // the sanitizers' build checks a tenth of the values
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kScale = 10;
#else
constexpr long kScale = 1;
#endif
#else
constexpr long kScale = 1;
#endif

// Compares both ways for one value; counts what was checked and how often the
// quick way answered.
struct Checker {
    long checked = 0;
    long quick = 0;
    long failures = 0;
    std::string fast, exact;

    void operator()(double v, int decimals) {
        fast.clear();
        exact.clear();
        values::append_plain(fast, v, decimals);
        values::append_plain_exact(exact, v, decimals);
        std::uint64_t units = 0;
        quick += values::quick_units(v, decimals, units) ? 1 : 0;
        ++checked;
        // Every 8th value through the pictures' rounding too (str).
        bool same = fast == exact;
        if (same && checked % 8 == 0)
            same = values::trim(values::str(v, 60, decimals)) == exact;
        if (!same && ++failures <= 10)
            ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " to " << decimals
                          << ": quick " << fast << ", exact " << exact;
    }
};

// Decimals as the outputs use them: mostly cents, some whole numbers,
// percentages to 4 and rates to 10 places.
int decimals_for(std::uint64_t i) {
    switch (i % 16) {
        case 0: return 0;
        case 1: return 4;
        case 2: return 10;
        default: return 2;
    }
}

TEST(QuickUnits, GivesTheDigitsWayBytesForScheduleValues) {
    Checker check;
    std::mt19937_64 rng(36);
    std::uniform_real_distribution<double> amount(100.0, 1e9), rate(0.01, 40.0);
    std::uniform_int_distribution<int> term(1, 480);
    const long target = 4'000'000 / kScale;
    for (std::uint64_t n = 0; check.checked < target; ++n) {
        // A level-payment schedule built as an amortization is: each row's
        // interest on the balance, the rest of the payment off it.
        const double a = std::round(amount(rng) * 100) / 100;
        const double r = rate(rng) / 1200;
        const int months = term(rng);
        const double payment = a * r / (1 - std::pow(1 + r, -months));
        double balance = a, accrued = 0;
        for (int k = 0; k < months; ++k) {
            const double interest = balance * r;
            const double principal = payment - interest;
            accrued += interest;
            const double end = balance - principal;
            for (double v : {balance, interest, principal, accrued, end, payment})
                check(v, decimals_for(n + static_cast<std::uint64_t>(k)));
            balance = end;
        }
    }
    EXPECT_EQ(check.failures, 0);
    EXPECT_GT(check.quick, check.checked * 9 / 10);
}

TEST(QuickUnits, GivesTheDigitsWayBytesForRandomMagnitudes) {
    Checker check;
    std::mt19937_64 rng(361);
    std::uniform_real_distribution<double> exponent(-6.0, 14.0);
    const long count = 3'000'000 / kScale;
    for (long i = 0; i < count; ++i) {
        const double magnitude = std::pow(10.0, exponent(rng));
        check((rng() & 1) ? -magnitude : magnitude, decimals_for(rng()));
    }
    EXPECT_EQ(check.failures, 0);
    EXPECT_GT(check.quick, check.checked / 2);
}

TEST(QuickUnits, GivesTheDigitsWayBytesAtAndNextToEveryHalfUnit) {
    Checker check;
    std::mt19937_64 rng(3612);
    const long rounds = 200'000 / kScale;
    long ties_taken_quick = 0, ties = 0;
    for (long i = 0; i < rounds; ++i) {
        const int decimals = decimals_for(static_cast<std::uint64_t>(i));
        // A half unit at a random magnitude up to past the quick range: k + 1/2
        // units of 10^-decimals.
        const int digits = static_cast<int>(rng() % 15) + 1;
        const auto k = static_cast<double>(rng() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
        const double tie = (k + 0.5) / std::pow(10.0, decimals);
        const double sign = (i & 1) ? -1.0 : 1.0;
        ++ties;
        std::uint64_t units = 0;
        ties_taken_quick += values::quick_units(tie, decimals, units) ? 1 : 0;
        // The tie, the doubles within 6 steps of it, and values a few parts
        // in 10^15 and 10^14 away, where the 15 digits start to decide.
        check(sign * tie, decimals);
        double up = tie, down = tie;
        for (int step = 0; step < 6; ++step) {
            up = std::nextafter(up, HUGE_VAL);
            down = std::nextafter(down, 0.0);
            check(sign * up, decimals);
            check(sign * down, decimals);
        }
        for (double nudge : {4e-15, 5e-15, 6e-15, 1e-14, 2e-14, 5e-14}) {
            check(sign * tie * (1 + nudge), decimals);
            check(sign * tie * (1 - nudge), decimals);
        }
    }
    EXPECT_EQ(check.failures, 0);
    EXPECT_EQ(ties_taken_quick, 0) << "of " << ties << " half units";
    EXPECT_GE(check.checked, 5'000'000 / kScale);
}

TEST(QuickUnits, LeavesTheEdgesToTheDigits) {
    std::uint64_t units = 0;
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e11, -1e11, 2.675, 1.005})
        EXPECT_FALSE(values::quick_units(v, 2, units)) << v;
    EXPECT_FALSE(values::quick_units(1.5, 16, units));
    ASSERT_TRUE(values::quick_units(-1234.5678, 2, units));
    EXPECT_EQ(units, 123457u);
    ASSERT_TRUE(values::quick_units(99999999999.99, 2, units));
    EXPECT_EQ(units, 9999999999999u);
    ASSERT_TRUE(values::quick_units(-0.004, 2, units));
    EXPECT_EQ(units, 0u);
    std::string out;
    values::append_plain(out, -0.004, 2);
    values::append_plain(out, -0.0, 0);
    values::append_plain(out, 5e-324, 10);
    values::append_plain(out, 0.07, 0);
    EXPECT_EQ(out, "0.00" "0" "0.0000000000" "0");
}

}  // namespace
