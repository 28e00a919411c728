/*
 * Checks that the input rules agree with the pictures of their fields and with their own limits.
 * One test goes through a table of rules and compares each with the largest number its picture can
 * show; the other tries values at and around the limits.
 */
#include "formulas/field_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The largest value a picture can hold: its 9s, separators left out.
double picture_max(std::string_view picture) {
    // Keeps the 9s and the decimal point, so a picture such as 99,999.99 reads as 99999.99. A
    // picture without any 9 makes std::stod throw.
    std::string digits;
    for (char c : picture)
        if (c == '9' || c == '.') digits += c;
    return std::stod(digits);
}

// Every value a rule takes can be typed into its field, and the field holds
// no decimal the rule refuses.
TEST(FieldRules, EveryRuleFitsItsPicture) {
    struct Case {
        const char* name;
        // A reference, so the case looks at the rule itself and not at a copy.
        const loan::FieldRule& rule;
        int decimals;
    };
    const Case cases[] = {
        {"amount", loan::kAmountRule, 0},
        {"rate", loan::kRateRule, 2},
        {"term", loan::kTermRule, 2},
        {"desired payment", loan::kDesiredPaymentRule, 0},
        {"payments made", loan::kPaymentsMadeRule, 0},
        {"amount range", loan::kAmountRangeRule, 0},
        {"rate range", loan::kRateRangeRule, 2},
        {"extra", loan::kExtraRule, 0},
        {"start period", loan::kStartPeriodRule, 0},
        {"drop periods", loan::kDropPeriodsRule, 0},
        {"interest amount", loan::kInterestAmountRule, 2},
        {"interest rate", loan::kInterestRateRule, 2},
        {"days", loan::kDaysRule, 0},
        {"year days", loan::kYearDaysRule, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rule.decimals(), c.decimals) << c.name;
        // A higher limit would promise values that the field has no room for.
        EXPECT_LE(c.rule.high, picture_max(c.rule.picture)) << c.name;
        EXPECT_LT(c.rule.low, c.rule.high) << c.name;
        EXPECT_FALSE(c.rule.accepts.empty()) << c.name;
    }
}

TEST(FieldRules, OpenAndClosedLimits) {
    struct Case {
        const loan::FieldRule& rule;
        double value;
        bool taken;
    };
    // The low limit is open for some rules and closed for others: 0 is refused as an amount but
    // taken as payments made. The high limit itself is taken, as 99999999 and 99.59 show.
    const Case cases[] = {
        {loan::kAmountRule, 0, false},         {loan::kAmountRule, 1, true},
        {loan::kAmountRule, 99999999, true},   {loan::kAmountRule, 99999999.5, false},
        {loan::kRateRule, 99.59, true},        {loan::kRateRule, 99.6, false},
        {loan::kTermRule, 900.99, true},       {loan::kTermRule, 901, false},
        {loan::kPaymentsMadeRule, 0, true},    {loan::kPaymentsMadeRule, -1, false},
        {loan::kAmountRangeRule, 0, true},     {loan::kYearDaysRule, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule.takes(c.value), c.taken) << c.rule.accepts << " " << c.value;
    // The form refuses a value not above the low limit.
    EXPECT_FALSE(loan::kRateRule.above_low(0));
}

}  // namespace
