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
