#include "cli/input_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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

}  // namespace
