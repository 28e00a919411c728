/*
 * Runs the interest subcommand from its arguments and checks what comes back: whole CSV output,
 * lines of the text and JSON reports, and the status and message of refused input. The helper
 * supplies an amount of 1000 at 10 percent, and the tests add the span of days, the compounding
 * and the format to it. The figures are small enough to work out by hand. The test without a
 * starting date holds just while the commands take 2026-12-22 as today.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/run.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

// Appends to a fixed amount and rate, so a case that needs another amount or rate, or leaves one
// out, has to spell out its whole command line.
std::vector<std::string> interest(std::vector<std::string> more) {
    std::vector<std::string> args{"interest", "--amount", "1000", "--rate", "10"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Interest, CompoundingOverASpanOfDays) {
    struct Case {
        const char* compound;
        const char* figures;
    };
    // 360 days are exactly one year of the default 360 days. Simple and annual interest therefore
    // agree at 1000 x 0.10 = 100.00, while monthly compounding gives 1000 x (1 + 0.10 / 12)^12 =
    // 1104.71.
    const Case cases[] = {
        {"simple", "2024-01-01,Monday,2024-12-26,Thursday,360,100.00,1100.00"},
        {"annually", "2024-01-01,Monday,2024-12-26,Thursday,360,100.00,1100.00"},
        {"monthly", "2024-01-01,Monday,2024-12-26,Thursday,360,104.71,1104.71"},
    };
    for (const auto& c : cases) {
        const auto r = run(interest({"--from", "01/01/2024", "--days", "360", "--compound",
                                     c.compound, "--format", "csv"}));
        ASSERT_EQ(r.status, 0) << r.err;
        // Comparing the whole output pins the column names, their order and the line ends. The to
        // cell stays empty because the span was given as days.
        EXPECT_EQ(r.out,
                  "from,to,days,amount,rate,year_days,compound,start,start_weekday,end,"
                  "end_weekday,span_days,interest_due,future_value\r\n2024-01-01,,360,1000.00,"
                  "10.00,360," +
                      std::string(c.compound) + "," + c.figures + "\r\n");
    }
}

TEST(Interest, TheDatesGiveTheDaysAndTodayIsTheDefaultStart) {
    const auto r = run(interest({"--from", "01/01/2024", "--to", "12/31/2024"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Starting weekday  Monday\n"));
    // 2024 is a leap year, so January 1 to December 31 is 365 days. Over a year of 360 days that
    // is 1000 x 0.10 x 365 / 360 = 101.39.
    EXPECT_THAT(r.out, HasSubstr("Ending weekday    Tuesday\nDays              365\n"));
    EXPECT_THAT(r.out, HasSubstr("Interest due      $ 101.39\nFuture value      $ 1,101.39\n"));
    // The ISO dates of the JSON output give the same.
    EXPECT_EQ(run(interest({"--from", "2024-01-01", "--to", "2024-12-31"})).out, r.out);

    // Without --from the span starts today, and 30 days from 12/22/2026 lead to 01/21/2027. No
    // compounding is given either, which must show as simple.
    const auto json = run(interest({"--days", "30", "--year-days", "365", "--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, HasSubstr("\"start\": \"2026-12-22\", \"start_weekday\": \"Tuesday\", "
                                    "\"end\": \"2027-01-21\""));
    EXPECT_THAT(json.out, HasSubstr("\"compound\": \"simple\""));
}

TEST(Interest, RefusedInputs) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Covers spans that are missing, doubled, reversed or empty, values just outside their limits,
    // and a format that interest can't give.
    const Case cases[] = {
        {interest({"--from", "01/01/2024", "--to", "01/01/2024"}), "zero days"},
        {interest({}), "--to or --days is missing"},
        {interest({"--to", "01/01/2027", "--days", "5"}), "give one of them, not both"},
        {interest({"--from", "01/10/2024", "--to", "01/01/2024"}),
         "--to: 01/01/2024 is before the starting date 01/10/2024"},
        {interest({"--days", "0"}), "--days: '0' is not accepted"},
        {interest({"--days", "10000"}), "--days: '10000' is not accepted"},
        {interest({"--days", "5", "--year-days", "0"}),
         "--year-days: '0' is not accepted; it takes a whole number from 1 to 999"},
        {interest({"--days", "5", "--compound", "daily"}),
         "--compound: 'daily' is not accepted; it takes simple, annually or monthly"},
        {interest({"--days", "5", "--format", "prn"}), "interest has no table"},
        {{"interest", "--rate", "10", "--days", "5"}, "--amount is missing"},
        {{"interest", "--amount", "1000.005", "--rate", "10", "--days", "5"},
         "--amount: '1000.005' is not accepted"},
        {{"interest", "--amount", "1000", "--rate", "1000", "--days", "5"},
         "--rate: '1000' is not accepted"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // A refusal must leave the standard output empty, so that nothing half done reaches a file
        // or a pipe.
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, HasSubstr(c.message));
    }
}

}  // namespace
