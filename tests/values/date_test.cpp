/*
 * Checks calendar dates as values: their text form, parsing, day arithmetic, weekdays and
 * validity, and a separate writer that turns a day count straight into ISO text. The day count
 * ties these together, with 1 January 1970 as day 0 and differences signed. The small tests run
 * hand-picked cases, while the last one sweeps a long range and uses the date type itself as the
 * reference for the writer.
 */
#include "values/date.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/dates.h"

namespace {

using testing_support::ymd;
using values::Date;

TEST(Date, EmptyDateShowsBlankSlashesAndHasNoWeekday) {
    Date e;
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(e.to_string(), "  /  /    ");
    EXPECT_EQ(e.weekday_name(), "");
    EXPECT_TRUE(e.plus_days(30).empty());
    EXPECT_EQ(e, Date{});
    // Day 0 is a real date, so emptiness must be a state of its own and not a day count of zero.
    EXPECT_NE(e, ymd(1970, 1, 1));
}

TEST(Date, ShowsAsMonthDayFourDigitYear) {
    EXPECT_EQ(ymd(2026, 12, 22).to_string(), "12/22/2026");
    EXPECT_EQ(ymd(2024, 2, 9).to_string(), "02/09/2024");
    EXPECT_EQ(ymd(1, 1, 1).to_string(), "01/01/0001");
    EXPECT_EQ(ymd(2999, 12, 31).to_string(), "12/31/2999");
}

// A blank date parses to an empty Date, while bad text gives no value at all, so callers can tell
// the two apart. Fields have fixed widths: " 2/ 9/2024" passes with its padding, "2/9/2024" does
// not.
TEST(Date, Parse) {
    struct Case {
        const char* text;
        std::optional<Date> want;
    } cases[] = {
        {"12/22/2026", ymd(2026, 12, 22)}, {"02/29/2024", ymd(2024, 2, 29)},
        {"02/29/2000", ymd(2000, 2, 29)},  {"02/29/2023", std::nullopt},
        {"02/29/1900", std::nullopt},      {"04/31/2024", std::nullopt},
        {"13/01/2024", std::nullopt},      {"00/10/2024", std::nullopt},
        {"01/00/2024", std::nullopt},      {"  /  /    ", Date{}},  // blanks are the empty date
        {" 2/ 9/2024", ymd(2024, 2, 9)},   {"02/  /2024", std::nullopt},  // partly blank
        {"02/09/    ", std::nullopt},      {"2/9/2024", std::nullopt},
        {"02-09-2024", std::nullopt},      {"0a/09/2024", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Date::parse(c.text), c.want) << c.text;
}

// For example, 60 days from 12/31/2023 uses 31 to reach January 31 and the other 29 to land on
// February 29.
TEST(Date, AddingDaysCrossesMonthsYearsAndLeapDays) {
    struct Case {
        Date from;
        long days;
        Date want;
    } cases[] = {
        {ymd(2024, 1, 31), 1, ymd(2024, 2, 1)},  {ymd(2024, 2, 28), 1, ymd(2024, 2, 29)},
        {ymd(2023, 2, 28), 1, ymd(2023, 3, 1)},  {ymd(2024, 1, 31), 30, ymd(2024, 3, 1)},
        {ymd(2023, 12, 31), 1, ymd(2024, 1, 1)}, {ymd(2023, 12, 31), 60, ymd(2024, 2, 29)},
        {ymd(2024, 3, 1), -1, ymd(2024, 2, 29)}, {ymd(2026, 12, 22), -400, ymd(2025, 11, 17)},
        {ymd(2024, 1, 1), 366, ymd(2025, 1, 1)}, {ymd(2024, 5, 5), 0, ymd(2024, 5, 5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.from.plus_days(c.days), c.want) << c.from.to_string() << " + " << c.days;
}

TEST(Date, DifferencesAreDays) {
    EXPECT_EQ(ymd(2024, 3, 1) - ymd(2024, 2, 1), 29);
    EXPECT_EQ(ymd(2023, 3, 1) - ymd(2023, 2, 1), 28);
    EXPECT_EQ(ymd(2025, 1, 1) - ymd(2024, 1, 1), 366);
    EXPECT_EQ(ymd(2024, 1, 1) - ymd(2025, 1, 1), -366);
    EXPECT_EQ(ymd(2026, 12, 22) - ymd(2026, 12, 22), 0);
    EXPECT_EQ(ymd(1970, 1, 1).days(), 0);
    EXPECT_EQ(Date::from_days(ymd(2026, 12, 22).days()), ymd(2026, 12, 22));
}

// The seven dates fall on seven different weekdays, so a shifted or misspelt name shows up.
TEST(Date, WeekdayNames) {
    struct Case {
        Date d;
        const char* name;
    } cases[] = {
        {ymd(2026, 12, 22), "Tuesday"}, {ymd(2024, 2, 29), "Thursday"},
        {ymd(2000, 1, 1), "Saturday"},  {ymd(2023, 12, 31), "Sunday"},
        {ymd(2024, 1, 1), "Monday"},    {ymd(2024, 1, 3), "Wednesday"},
        {ymd(2024, 1, 5), "Friday"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.d.weekday_name(), c.name) << c.d.to_string();
}

TEST(Date, ValidAndLeap) {
    EXPECT_TRUE(Date::is_leap(2024));
    EXPECT_TRUE(Date::is_leap(2000));
    EXPECT_FALSE(Date::is_leap(1900));
    EXPECT_FALSE(Date::is_leap(2023));
    EXPECT_FALSE(Date::from_ymd(2023, 2, 29).has_value());
    EXPECT_FALSE(Date::from_ymd(2024, 6, 31).has_value());
    EXPECT_TRUE(Date::from_ymd(2024, 2, 29).has_value());
}

}  // namespace

// Dates written straight from their day count, as schedule rows are, against
// the calendar's own reckoning, across every day of years 1000 to 9999.
TEST(PutIsoDays, EveryDayOfTheFourDigitYears) {
    const long first = values::Date::from_ymd(1000, 1, 1)->days();
    const long last = values::Date::from_ymd(9999, 12, 31)->days();
    char buf[16];
    // Mismatches are counted and checked once after the loop, as a failure message per day could
    // run to millions.
    long wrong = 0;
    for (long day = first; day <= last; ++day) {
        const values::Date d = values::Date::from_days(day);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%04d-%02u-%02u", d.year(), d.month(), d.day());
        char* end = values::put_iso_days(buf, day);
        // The null check comes first because a string can't be built from a null end; the returned
        // end sets the length, so no terminator is needed.
        if (!end || std::string(buf, end) != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // The days just outside, 0999-12-31 and 10000-01-01, must be refused with null.
    EXPECT_EQ(values::put_iso_days(buf, first - 1), nullptr);
    EXPECT_EQ(values::put_iso_days(buf, last + 1), nullptr);
}
