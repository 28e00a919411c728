#include "cli/input_rule.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace {

using cli::parse_number;

// What each form field takes: its picture's decimals, its limit while editing
// and the test after the form.
TEST(InputRule, NumbersAreTakenAsTheFormsTakeThem) {
    struct Case {
        const formulas::FieldRule* rule;
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {&formulas::kAmountRule, "100000", 100000},
        {&formulas::kAmountRule, "99999999", 99999999},
        {&formulas::kAmountRule, "100000000", {}},
        {&formulas::kAmountRule, "0", {}},
        {&formulas::kAmountRule, "1", 1},
        {&formulas::kAmountRule, "100000.00", 100000},  // a zero decimal is no decimal
        {&formulas::kAmountRule, "100000.5", {}},       // the field holds no decimals
        {&formulas::kAmountRule, "1e5", {}},
        {&formulas::kAmountRule, "100,000", {}},
        {&formulas::kAmountRule, " 5", {}},
        {&formulas::kAmountRule, "", {}},
        {&formulas::kAmountRule, "-", {}},
        {&formulas::kAmountRule, ".", {}},
        {&formulas::kRateRule, "8.5", 8.5},
        {&formulas::kRateRule, ".25", 0.25},
        {&formulas::kRateRule, "99.59", 99.59},
        {&formulas::kRateRule, "99.6", {}},
        {&formulas::kRateRule, "8.125", {}},
        {&formulas::kRateRule, "8.120", 8.12},
        {&formulas::kRateRule, "0", {}},
        {&formulas::kRateRule, "-5", {}},
        {&formulas::kTermRule, "900.99", 900.99},
        {&formulas::kTermRule, "901", {}},
        {&formulas::kTermRule, "0.01", 0.01},
        {&formulas::kTermRule, "12.5", 12.5},
        {&formulas::kPaymentsMadeRule, "0", 0},
        {&formulas::kPaymentsMadeRule, "-0", 0},
        {&formulas::kPaymentsMadeRule, "9999", 9999},
        {&formulas::kPaymentsMadeRule, "10000", {}},
        {&formulas::kPaymentsMadeRule, "-1", {}},
        {&formulas::kPaymentsMadeRule, "1.5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " for " + std::string(c.rule->accepts));
        const auto got = parse_number(c.text, *c.rule);
        EXPECT_EQ(got, c.value);
        if (got && *got == 0) {
            EXPECT_FALSE(std::signbit(*got));
        }
    }
}

TEST(InputRule, DatesAreMonthDayFourDigitYearOrIso) {
    EXPECT_EQ(cli::parse_date("02/29/2024"), values::Date::from_ymd(2024, 2, 29));
    EXPECT_EQ(cli::parse_date("2024-02-29"), values::Date::from_ymd(2024, 2, 29));
    // The screens' range: a schedule from 12/31/2999 keeps four-digit years.
    EXPECT_EQ(cli::parse_date("12/31/2999"), values::Date::from_ymd(2999, 12, 31));
    EXPECT_EQ(cli::parse_date("2999-12-31"), values::Date::from_ymd(2999, 12, 31));
    EXPECT_EQ(cli::parse_date("0001-01-01"), values::Date::from_ymd(1, 1, 1));
    for (const char* refused :
         {"02/29/2023", "2/1/2024", "13/01/2024", "00/10/2024", "  /  /    ", "02/01/24",
          "02/01/2024 ", "0a/01/2024", "01/01/3000", "12/31/9999", "2023-02-29", "2024-13-01",
          "2024-00-10", "2024-2-01 ", "2024/02/01", "3000-01-01", "0000-12-31", "2024-0a-01",
          "+024-01-01", "2024-01-01T"})
        EXPECT_EQ(cli::parse_date(refused), std::nullopt) << refused;
}

// The decimal texts a field takes are read to the double from_chars reads,
// bit for bit: short ones (15 digits at most) by their digits as a whole
// number over a power of ten, longer ones by from_chars itself.
TEST(InputRule, ANumberIsTheDoubleItsTextNames) {
    constexpr formulas::FieldRule kAny{.picture = "9999999999999999999.999999999",
                                       .low = -1e300,
                                       .high = 1e300};
    std::mt19937_64 random(36);
    for (int n = 0; n < 300000; ++n) {
        const int whole = static_cast<int>(random() % 20);     // digits before the point
        const int fraction = static_cast<int>(random() % 10);  // and after it
        std::string text = random() % 4 == 0 ? "-" : "";
        for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + random() % 10);
        if (whole == 0 && fraction == 0) text += '0';
        if (fraction > 0) text += '.';
        for (int k = 0; k < fraction; ++k)
            text += static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10));
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        if (expected == 0) expected = 0;  // "-0" is 0
        const auto value = parse_number(text, kAny);
        ASSERT_TRUE(value) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

}  // namespace
