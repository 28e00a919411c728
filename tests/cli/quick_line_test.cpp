// A subcommand's plain line is answered without the parser; every other line
// is left to it, untouched.
#include "cli/quick_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/subcommand.h"
#include "run.h"

namespace {

using cli_test::run;
using cli_test::with_loan;

TEST(QuickLine, LeavesToTheParserEveryLineItDoesNotPlainlyTake) {
    const std::vector<std::vector<std::string>> lines = {
        {"--amount=", "--rate", "8", "--term", "360"},             // an empty value
        {"--amount", "100000", "--rate", "-1", "--term", "360"},   // a value with a dash
        {"--amount", "1", "--amount", "2", "--rate", "8", "--term", "360"},  // given twice
        with_loan("payment", {"--schedule", "--schedule"}),        // a flag twice
        with_loan("payment", {"--schedule=true"}),                 // a flag with a value
        with_loan("payment", {"--schedule", "yes"}),               // a word of no option
        with_loan("payment", {"--bogus", "1"}),                    // no such option
        with_loan("payment", {"--version"}),                       // the program's own
        {"--rate", "8", "--term", "360"},                          // a required one left out
        with_loan("payment", {"-ofile.csv"}),                      // a short name run on
        with_loan("payment", {"-o", "payment"}),                   // a value naming a subcommand
        with_loan("payment", {"--term"}),                          // no value at the end
        {"--amount", "100000", "--rate", "x", "--term", "360"},    // a value refused
        with_loan("payment", {"--format", "svgx"}),                // a choice refused
    };
    const cli::Subcommand& payment = *cli::subcommand_named("payment");
    for (std::vector<std::string> line : lines) {
        if (line.front() != "payment") line.insert(line.begin(), "payment");
        line.insert(line.begin(), "pelverin");
        std::ostringstream out, err;
        const auto status = cli::answer_quick_line(
            payment, line, {*values::Date::from_ymd(2026, 12, 22)},
            {.out = out, .err = err, .today = *values::Date::from_ymd(2026, 12, 22)});
        std::string shown;
        for (const std::string& word : line) shown += word + " ";
        EXPECT_FALSE(status) << shown;
        EXPECT_EQ(out.str(), "") << shown;
        EXPECT_EQ(err.str(), "") << shown;
    }
}

// Lines the parser reads (their forms are not plain) against the plain lines
// that mean the same: the values went where the parser puts them, a repeated
// option's in the order given.
TEST(QuickLine, StoresWhatTheParserStores) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> same = {
        {with_loan("payment", {"--extra-on", "24:500", "12:1000", "--format", "csv"}),
         with_loan("payment", {"--extra-on", "24:500", "--extra-on", "12:1000", "--format", "csv"})},
        {with_loan("payment", {"--schedule=true", "--format", "json"}),
         with_loan("payment", {"--schedule", "--format", "json"})},
        {with_loan("balance", {"--paid", "12", "-o", "-", "--format", "csv"}),
         with_loan("balance", {"--paid=12", "--format=csv"})},
        {with_loan("payment", {"-o", "-", "--rate-change", "13:9", "25:7.5", "--format", "csv"}),
         with_loan("payment", {"--rate-change=13:9", "--rate-change", "25:7.5", "--format", "csv"})},
    };
    for (const auto& [parsed, quick] : same) {
        const auto a = run(parsed);
        const auto b = run(quick);
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(a.err, b.err);
        EXPECT_FALSE(b.out.empty());
    }
    // Their order counts: the same extras the other way round differ.
    EXPECT_NE(run(with_loan("payment", {"--extra-on", "12:1000", "--extra-on", "24:500", "--schedule",
                                        "--format", "csv"}))
                  .out,
              run(with_loan("payment", {"--extra-on", "24:500", "--extra-on", "12:1000",
                                        "--schedule", "--format", "csv"}))
                  .out);
}

}  // namespace
