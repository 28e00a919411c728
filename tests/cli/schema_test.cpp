// Each subcommand writes one schema: its CSV header and its JSON keys are the
// same whatever its inputs, and CSV and JSON carry numbers, never pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/run.h"

namespace {

using cli_test::run;
using ::testing::HasSubstr;

std::string first_line(const std::string& text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// The keys of the JSON members before any table, in their order.
std::vector<std::string> json_keys(const std::string& json) {
    const std::string head = json.substr(0, json.find("\n  \"schedule\""));
    std::vector<std::string> keys;
    const std::regex key(R"re("([a-z_0-9]+)": )re");
    for (std::sregex_iterator it(head.begin(), head.end(), key), end; it != end; ++it)
        keys.push_back((*it)[1]);
    return keys;
}

std::vector<std::string> with(std::vector<std::string> args, const char* format) {
    args.insert(args.end(), {"--format", format});
    return args;
}

TEST(Schema, TheSameColumnsAndKeysWhateverTheInputs) {
    struct Case {
        const char* what;
        std::vector<std::string> one, other;
    };
    const Case cases[] = {
        {"payback: a payment too low for a term",
         {"payback", "--amount", "100000", "--rate", "10", "--payment", "1000"},
         {"payback", "--amount", "100000", "--rate", "12", "--payment", "1000"}},
        {"interest: --to or --days",
         {"interest", "--amount", "1000", "--rate", "10", "--to", "01/01/2027"},
         {"interest", "--amount", "1000", "--rate", "10", "--days", "30"}},
        {"dropin: --periods given or not",
         {"dropin", "--amount", "1000", "--rate", "10", "--term", "12", "--extra", "5"},
         {"dropin", "--amount", "1000", "--rate", "10", "--term", "12", "--extra", "5",
          "--periods", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto csv1 = run(with(c.one, "csv")), csv2 = run(with(c.other, "csv"));
        ASSERT_EQ(csv1.status, 0) << csv1.err;
        ASSERT_EQ(csv2.status, 0) << csv2.err;
        EXPECT_EQ(first_line(csv1.out), first_line(csv2.out));
        const auto json1 = run(with(c.one, "json")), json2 = run(with(c.other, "json"));
        EXPECT_EQ(json_keys(json1.out), json_keys(json2.out));
    }
    // A schedule adds its table, never a figure: balance and payback name
    // its first payment date, empty without one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"balance", "--amount", "1000", "--rate", "10", "--term", "12",
                                   "--paid", "3"},
          {"payback", "--amount", "1000", "--rate", "10", "--payment", "100"}}) {
        std::vector<std::string> scheduled = args;
        scheduled.push_back("--schedule");
        const auto plain = run(with(args, "json")), full = run(with(scheduled, "json"));
        EXPECT_EQ(json_keys(plain.out), json_keys(full.out)) << args[0];
        EXPECT_THAT(plain.out, HasSubstr("\"first\": null")) << args[0];
        EXPECT_THAT(full.out, HasSubstr("\"first\": \"2026-12-01\"")) << args[0];
    }
}

// The keys of the first row of the JSON's schedule, in their order.
std::vector<std::string> schedule_row_keys(const std::string& json) {
    const std::size_t at = json.find("\"schedule\": [");
    if (at == std::string::npos) return {};
    const std::size_t from = json.find('{', at), to = json.find('}', from);
    const std::string row = json.substr(from, to - from);
    std::vector<std::string> keys;
    const std::regex key(R"re("([a-z_0-9]+)": )re");
    for (std::sregex_iterator it(row.begin(), row.end(), key), end; it != end; ++it)
        keys.push_back((*it)[1]);
    return keys;
}

// A schedule's rows end with their rate and extra whatever the options, in
// CSV and JSON and both roundings: the options that add extras, change the
// rate or the frequency leave the columns as the bare loan's.
TEST(Schema, ScheduleRowsEndWithTheirRateAndExtraWhateverTheOptions) {
    struct Case {
        std::vector<std::string> loan;
        std::vector<std::vector<std::string>> options;
    };
    const std::vector<std::string> loan{"--amount", "10000", "--rate", "8", "--term", "24",
                                        "--schedule"};
    const auto with_loan = [&](std::string command, std::vector<std::string> more) {
        std::vector<std::string> out = cli_test::with_loan(std::move(command), {}, loan);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    const std::vector<std::vector<std::string>> common{
        {"--extra", "100"}, {"--extra-on", "3:500"}, {"--rate-change", "4:9.125"},
        {"--per-year", "26"}, {"--funded", "11/10/2026"}};
    const Case cases[] = {
        {with_loan("payment", {}), common},
        {with_loan("balance", {"--paid", "3"}), common},
        {with_loan("dropin", {"--extra", "50"}),
         {{"--start", "3"}, {"--rate-change", "4:9.125"}, {"--per-year", "26"}}},
        {{"payback", "--amount", "10000", "--rate", "8", "--payment", "500", "--schedule"}, {}},
    };
    for (const char* rounding : {"none", "cents"}) {
        for (const Case& c : cases) {
            std::vector<std::string> bare = c.loan;
            bare.insert(bare.end(), {"--rounding", rounding});
            const auto csv = run(with(bare, "csv")), json = run(with(bare, "json"));
            ASSERT_EQ(csv.status, 0) << csv.err;
            const std::string header = first_line(cli_test::table_of(csv.out));
            EXPECT_THAT(header, ::testing::EndsWith(",end_balance," +
                                                    std::string(rounding == std::string("cents")
                                                                    ? "paid,"
                                                                    : "") +
                                                    "rate,extra"))
                << c.loan[0];
            const std::vector<std::string> keys = schedule_row_keys(json.out);
            ASSERT_GE(keys.size(), 2u) << c.loan[0];
            EXPECT_EQ(keys[keys.size() - 2], "rate");
            EXPECT_EQ(keys.back(), "extra");
            for (const std::vector<std::string>& more : c.options) {
                std::vector<std::string> args = bare;
                args.insert(args.end(), more.begin(), more.end());
                SCOPED_TRACE(c.loan[0] + " " + more[0] + " " + rounding);
                const auto with_csv = run(with(args, "csv"));
                ASSERT_EQ(with_csv.status, 0) << with_csv.err;
                EXPECT_EQ(first_line(cli_test::table_of(with_csv.out)), header);
                EXPECT_EQ(schedule_row_keys(run(with(args, "json")).out), keys);
            }
        }
    }
}

// Each row's rate is the one its interest is worked at, the extra the one it
// takes, directly and through batch, in both roundings.
TEST(Schema, ScheduleRowsCarryTheRateInForceAndTheRowsExtra) {
    const std::vector<std::string> args{"payment", "--amount", "10000", "--rate", "6.375",
                                        "--term", "6", "--first", "01/01/2027", "--schedule",
                                        "--rate-change", "4:7.5", "--extra-on", "2:250",
                                        "--extra", "10", "--extra-from", "5"};
    const std::vector<std::string> rates{"6.375", "6.375", "6.375", "7.50", "7.50", "7.50"};
    const std::vector<std::string> extras{"0.00", "250.00", "0.00", "0.00", "10.00", "10.00"};
    for (const char* rounding : {"none", "cents"}) {
        SCOPED_TRACE(rounding);
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--rounding", rounding});
        const auto csv = run(with(full, "csv"));
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto row_rates = cli_test::column_of(csv.out, "rate");
        const auto row_extras = cli_test::column_of(csv.out, "extra");
        // The loan is paid off before its term by the extras: its last row
        // takes only what is left.
        ASSERT_EQ(row_rates.size(), 6u);
        EXPECT_EQ(row_rates, rates);
        EXPECT_EQ(std::vector<std::string>(row_extras.begin(), row_extras.end() - 1),
                  std::vector<std::string>(extras.begin(), extras.end() - 1));
        EXPECT_EQ(row_extras.back(), "0.00");
        const auto json = run(with(full, "json"));
        EXPECT_THAT(json.out, HasSubstr("\"rate\": 7.50, \"extra\": 10.00}"));
        EXPECT_THAT(json.out, HasSubstr("\"rate\": 6.375, \"extra\": 250.00}"));

        // batch: the same rows after the lead column.
        const auto batch = cli_test::run_with_input(
            {"batch", "payment", "--rounding", rounding},
            "amount,rate,term,first,schedule,rate-change,extra-on,extra,extra-from\n"
            "10000,6.375,6,01/01/2027,yes,4:7.5,2:250,10,5\n");
        ASSERT_EQ(batch.status, 0) << batch.err;
        EXPECT_EQ(cli_test::column_of(batch.out, "rate"), row_rates);
        EXPECT_EQ(cli_test::column_of(batch.out, "extra"), row_extras);
    }
}

// A balance far beyond any picture's digits (the loan is paid 1862 times over
// a term of 566 at 69.59 %): CSV and JSON carry its digits.
TEST(Schema, NumbersBeyondAnyPictureAreWrittenWhole) {
    const std::vector<std::string> args{"balance", "--amount", "624132", "--rate", "69.59",
                                        "--term",  "566",      "--paid", "1862"};
    const auto json = run(with(args, "json"));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, ::testing::Not(HasSubstr("*")));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(json.out, m, std::regex(R"("balance": (-?[0-9]+)\.([0-9]{2}))")))
        << json.out;
    EXPECT_GT(m[1].length(), 30);  // beyond the 21 digits of the text's picture
    const auto csv = run(with(args, "csv"));
    EXPECT_THAT(csv.out, ::testing::Not(HasSubstr("*")));
    EXPECT_THAT(csv.out, HasSubstr("," + m[1].str() + "." + m[2].str() + ","));
    // The text keeps the screens' asterisks.
    EXPECT_THAT(run(args).out, HasSubstr("Principal balance remaining  $ ***,***,"));
}

}  // namespace
