#include "writers/chart_axes.h"

#include <gtest/gtest.h>

namespace {

// A tick shows the digits of its axis's step: every tick of an axis alike,
// the cents where a step has any, more where the step needs them.
TEST(ChartAxes, TicksShowTheDigitsOfTheirStep) {
    struct Case {
        double value, step;
        const char* shown;
    };
    const Case cases[] = {
        {0.025, 0.025, "0.025"},    {0.1, 0.025, "0.100"},
        {0, 0.025, "0.000"},        {0.625, 0.625, "0.625"},
        {6.25, 6.25, "6.25"},       {12.5, 6.25, "12.50"},
        {62.5, 62.5, "62.50"},      {750, 250, "750"},
        {25000, 25000, "25,000"},   {12500000, 12500000, "12,500,000"},
        {0.0125, 0.0125, "0.0125"}, {1, 0.25, "1.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writers::tick_money(c.value, c.step), c.shown) << c.value << " by " << c.step;
}

}  // namespace
