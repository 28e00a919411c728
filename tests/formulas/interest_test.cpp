#include "formulas/interest.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/dates.h"

namespace {

using formulas::Compounding;
using formulas::DaySpan;
using formulas::future_value;
using formulas::interest_span;
using testing_support::ymd;
using values::Date;

TEST(FutureValue, TheThreeCompoundingsOfAYear) {
    struct Case {
        Compounding c;
        double amount, rate, days, year, expected;
    };
    const Case cases[] = {
        // One whole year of 360 days: simple and annual compounding agree.
        {Compounding::Simple, 1000, 0.10, 360, 360, 1100.0},
        {Compounding::Annually, 1000, 0.10, 360, 360, 1100.0},
        {Compounding::Monthly, 1000, 0.10, 360, 360, 1104.7130674412967},
        // Part of a year: simple interest is linear, compounding is not.
        {Compounding::Simple, 1000, 0.10, 180, 360, 1050.0},
        {Compounding::Annually, 1000, 0.10, 180, 360, 1048.8088481701516},
        {Compounding::Monthly, 1000, 0.12, 365, 365, 1126.8250301319697},
        // A year of no days divides by zero, which gives 0: no interest at all.
        {Compounding::Simple, 1000, 0.10, 360, 0, 1000.0},
        {Compounding::Annually, 1000, 0.10, 360, 0, 1000.0},
        {Compounding::Monthly, 1000, 0.10, 360, 0, 1000.0},
        // Days counted backwards give interest below zero.
        {Compounding::Simple, 1000, 0.10, -36, 360, 990.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(future_value(c.amount, c.rate, c.days, c.year, c.c), c.expected)
            << static_cast<int>(c.c) << " " << c.days << "/" << c.year;
}

TEST(InterestSpan, DaysFromDatesAndAnEndDateFromDays) {
    const Date jan1 = ymd(2024, 1, 1), dec31 = ymd(2024, 12, 31);
    const DaySpan none{};
    // No days: the days between the dates (2024 is a leap year).
    EXPECT_EQ(interest_span({jan1, dec31, 0}, none), (DaySpan{jan1, dec31, 365}));
    // No days and the same dates: nothing to work out.
    EXPECT_EQ(interest_span({jan1, jan1, 0}, none), std::nullopt);
    // Days with the same dates, or new days: the end date moves.
    EXPECT_EQ(interest_span({jan1, jan1, 31}, none), (DaySpan{jan1, ymd(2024, 2, 1), 31}));
    const DaySpan last{jan1, dec31, 365};
    EXPECT_EQ(interest_span({jan1, dec31, 90}, last), (DaySpan{jan1, ymd(2024, 3, 31), 90}));
    // The same days and the same dates as last time: unchanged.
    EXPECT_EQ(interest_span(last, last), last);
    // The same days with a date changed: the dates count.
    EXPECT_EQ(interest_span({jan1, ymd(2024, 6, 30), 365}, last),
              (DaySpan{jan1, ymd(2024, 6, 30), 181}));
    EXPECT_EQ(interest_span({ymd(2024, 7, 1), dec31, 365}, last),
              (DaySpan{ymd(2024, 7, 1), dec31, 183}));
    // An end date before the start.
    EXPECT_EQ(interest_span({dec31, jan1, 0}, none), (DaySpan{dec31, jan1, -365}));
}

TEST(InterestSpan, AnEndDateStaysWithinTheDatesAFieldShows) {
    const DaySpan none{};
    EXPECT_EQ(interest_span({ymd(9999, 12, 1), ymd(9999, 12, 1), 9999}, none),
              (DaySpan{ymd(9999, 12, 1), ymd(9999, 12, 31), 30}));
    EXPECT_EQ(interest_span({ymd(1, 1, 11), ymd(1, 1, 11), -999}, none),
              (DaySpan{ymd(1, 1, 11), ymd(1, 1, 1), -10}));
    EXPECT_EQ(formulas::last_date().to_string(), "12/31/9999");
    EXPECT_EQ(formulas::first_date().to_string(), "01/01/0001");
}

}  // namespace
