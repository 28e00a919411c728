// The date rule steps the calendar date and the day number side by side: for
// every start from 1900 to 2999, with and without the memory of a shortened
// January 29, both must name the date the month rule gives, stated on its own
// (support/month_rule.h), and the memory must be left as the rule leaves it.
#include "formulas/payment_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/month_rule.h"

namespace {

namespace ch = std::chrono;

std::string text(const ch::year_month_day& d) {
    return values::Date::from_days(ch::sys_days{d}.time_since_epoch().count()).to_string();
}

TEST(PaymentDate, EveryStartStepsAsTheMonthRuleSays) {
    const auto from = ch::sys_days{ch::year{1900} / 1 / 1}.time_since_epoch().count();
    const auto to = ch::sys_days{ch::year{2999} / 12 / 31}.time_since_epoch().count();
    int failures = 0;
    for (auto day = from; day <= to && failures < 10; ++day) {
        for (bool memory : {false, true}) {
            bool shortened = memory, expected_memory = memory;
            const formulas::PaymentDate d = formulas::dated(static_cast<std::int32_t>(day));
            const formulas::PaymentDate next = formulas::next_payment_date(d, shortened);
            const ch::year_month_day expected =
                testing_support::month_rule_next(d.ymd, expected_memory);
            const bool ok = next.ymd == expected &&
                            next.day == ch::sys_days{expected}.time_since_epoch().count() &&
                            shortened == expected_memory;
            EXPECT_TRUE(ok) << "from " << text(d.ymd) << (memory ? " with" : " without")
                            << " the memory: " << text(next.ymd) << " (day " << next.day
                            << "), memory " << shortened << "; the rule gives " << text(expected)
                            << ", memory " << expected_memory;
            failures += ok ? 0 : 1;
        }
    }
}

// The memory gives March its 29th back once, and is spent by it.
TEST(PaymentDate, AShortenedJanuaryGetsItsDayBackInMarch) {
    bool shortened = false;
    auto d = formulas::dated(static_cast<std::int32_t>(
        ch::sys_days{ch::year{2023} / 1 / 29}.time_since_epoch().count()));
    d = formulas::next_payment_date(d, shortened);
    EXPECT_EQ(d.ymd, ch::year{2023} / 2 / 28);
    EXPECT_TRUE(shortened);
    d = formulas::next_payment_date(d, shortened);
    EXPECT_EQ(d.ymd, ch::year{2023} / 3 / 29);
    EXPECT_FALSE(shortened);
    d = formulas::next_payment_date(d, shortened);
    EXPECT_EQ(d.ymd, ch::year{2023} / 4 / 29);
}

}  // namespace
