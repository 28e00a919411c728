/*
 * Holds the input rules of the calculators' fields against the pictures they are typed into and
 * against their own limits. One test goes through a table of rules and asks that the highest value
 * fits the picture and the decimals agree; the other tries values at and just past the limits.
 */
#include "formulas/field_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The largest value a picture can hold: its 9s, separators left out.
double picture_max(std::string_view picture) {
    // Only nines and the point are kept, so a picture of 99,999 reads as 99999 and 99.99 as
    // itself. One without any nine would make stod throw.
    std::string digits;
    for (char c : picture)
        if (c == '9' || c == '.') digits += c;
    return std::stod(digits);
}

// Every value a rule takes can be typed into its field, and the field holds
// no decimal the rule refuses.
TEST(FieldRules, EveryRuleFitsItsPicture) {
    // The rule is held by reference, so the table checks the constants themselves. A new rule is
    // covered only once it has a row here.
    struct Case {
        const char* name;
        const formulas::FieldRule& rule;
        int decimals;
    };
    const Case cases[] = {
        {"amount", formulas::kAmountRule, 0},
        {"rate", formulas::kRateRule, 2},
        {"term", formulas::kTermRule, 2},
        {"desired payment", formulas::kDesiredPaymentRule, 0},
        {"payments made", formulas::kPaymentsMadeRule, 0},
        {"amount range", formulas::kAmountRangeRule, 0},
        {"rate range", formulas::kRateRangeRule, 2},
        {"extra", formulas::kExtraRule, 0},
        {"start period", formulas::kStartPeriodRule, 0},
        {"drop periods", formulas::kDropPeriodsRule, 0},
        {"interest amount", formulas::kInterestAmountRule, 2},
        {"interest rate", formulas::kInterestRateRule, 2},
        {"days", formulas::kDaysRule, 0},
        {"year days", formulas::kYearDaysRule, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rule.decimals(), c.decimals) << c.name;
        // A limit above this could never be typed; one below it is fine, as the rule then refuses
        // the rest.
        EXPECT_LE(c.rule.high, picture_max(c.rule.picture)) << c.name;
        EXPECT_LT(c.rule.low, c.rule.high) << c.name;
        EXPECT_FALSE(c.rule.accepts.empty()) << c.name;
    }
}

// Whether the low limit itself is taken depends on the rule: 0 is refused as an amount but
// accepted as payments made. The high limit is taken, as 99.59 is for the rate while 99.6 is not.
TEST(FieldRules, OpenAndClosedLimits) {
    struct Case {
        const formulas::FieldRule& rule;
        double value;
        bool taken;
    };
    const Case cases[] = {
        {formulas::kAmountRule, 0, false},       {formulas::kAmountRule, 1, true},
        {formulas::kAmountRule, 99999999, true}, {formulas::kAmountRule, 99999999.5, false},
        {formulas::kRateRule, 99.59, true},      {formulas::kRateRule, 99.6, false},
        {formulas::kTermRule, 900.99, true},     {formulas::kTermRule, 901, false},
        {formulas::kPaymentsMadeRule, 0, true},  {formulas::kPaymentsMadeRule, -1, false},
        {formulas::kAmountRangeRule, 0, true},   {formulas::kYearDaysRule, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule.takes(c.value), c.taken) << c.rule.accepts << " " << c.value;
    // The form refuses a value not above the low limit.
    EXPECT_FALSE(formulas::kRateRule.above_low(0));
}

}  // namespace
