/*
 * Checks a clock that can be held fixed, set by hand or driven by a time source. A test builds a
 * clock, changes its date, its time or its source, then reads both today() and time_of_day(),
 * since changing one must not disturb the other except when time passes midnight.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "support/dates.h"

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using testing_support::ymd;
using values::Date;

TEST(Clock, AFixedClockStandsStill) {
    auto clock = platform::Clock::fixed(ymd(2026, 12, 22), hours(9) + minutes(30));
    EXPECT_EQ(clock.today(), ymd(2026, 12, 22));
    EXPECT_EQ(clock.time_of_day(), hours(9) + minutes(30));
}

TEST(Clock, SettingTheDateKeepsTheTimeAndTheOtherWayRound) {
    auto clock = platform::Clock::fixed(ymd(2026, 12, 22), hours(23) + minutes(59));
    clock.set_date(ymd(2000, 2, 29));
    EXPECT_EQ(clock.today(), ymd(2000, 2, 29));
    EXPECT_EQ(clock.time_of_day(), hours(23) + minutes(59));
    clock.set_time_of_day(hours(1));
    EXPECT_EQ(clock.today(), ymd(2000, 2, 29));
    EXPECT_EQ(clock.time_of_day(), hours(1));
    clock.set_date(Date{});  // an empty date changes nothing
    EXPECT_EQ(clock.today(), ymd(2000, 2, 29));
}

TEST(Clock, TheProgramsTimeMovesOnWithItsSource) {
    platform::Clock::Time t = std::chrono::local_days(std::chrono::days(ymd(2026, 1, 1).days()));
    // The lambda holds t by reference, so later changes to t reach the clock, and t must outlive
    // it.
    platform::Clock clock([&t] { return t; });
    clock.set_time_of_day(hours(23) + minutes(59));
    t += minutes(2);  // the source moves on past midnight
    // 23:59 on 1 January plus 2 minutes is 00:01 on 2 January.
    EXPECT_EQ(clock.today(), ymd(2026, 1, 2));
    EXPECT_EQ(clock.time_of_day(), minutes(1));
}

TEST(Clock, TheHostClockGivesTodayWithinADay) {
    platform::Clock clock;
    auto now = std::chrono::system_clock::now();
    long utc_days = std::chrono::floor<std::chrono::days>(now).time_since_epoch().count();
    // A time zone can put the local date one day either side of the UTC date.
    EXPECT_LE(std::labs(clock.today().days() - utc_days), 1);
    EXPECT_LT(clock.time_of_day(), milliseconds(hours(24)));
}

}  // namespace
