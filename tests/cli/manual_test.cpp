// The manual page names every column and key each subcommand writes.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/run.h"
#include "cli/subcommand.h"
#include "support/temp_dir.h"

namespace {

using cli_test::run;

// The words of `text` that stand as keys: lower case with digits and "_".
std::set<std::string> words(const std::string& text) {
    std::set<std::string> out;
    // A word is an unbroken run of these characters: "loan_amount" stays whole, while a capital
    // leaves a fragment, as "Balance" gives "alance".
    const std::regex word("[a-z_0-9]+");
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
        out.insert(it->str());
    return out;
}

// Finds key names at any depth by pattern, without parsing: a quoted lower-case name counts when a
// colon and a space follow it, which a plain string value lacks.
std::set<std::string> json_keys(const std::string& json) {
    std::set<std::string> out;
    // The pattern holds a parenthesis followed by a quote, which would end a plain raw string
    // early, hence the delimiter "re".
    const std::regex key(R"re("([a-z_0-9]+)": )re");
    for (std::sregex_iterator it(json.begin(), json.end(), key), end; it != end; ++it)
        out.insert((*it)[1]);
    return out;
}

// Reads only up to the first line break, so that no cell of a data row passes for a column; text
// without a break is read whole.
std::set<std::string> csv_header(const std::string& csv) {
    return words(csv.substr(0, csv.find("\r\n")));
}

TEST(Manual, ListsEachSubcommandsColumnsAndKeys) {
    const std::string page =
        testing_support::read_file(std::string(PELVERIN_SOURCE_DIR) + "/doc/pelverin.1");
    const auto from = page.find(".SS Columns and keys\n");
    ASSERT_NE(from, std::string::npos);
    // The section runs to the next .SH. When there is none, npos less the start is still at least
    // the length of the rest, and substr stops at the end of the page.
    const std::string section = page.substr(from, page.find("\n.SH ", from) - from);
    const std::set<std::string> in_section = words(section);

    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> tables;  // the options that ask for each table
    };
    const Case cases[] = {
        {{"payment", "--amount", "1000", "--rate", "10", "--term", "12"}, {"--schedule"}},
        {{"balance", "--amount", "1000", "--rate", "10", "--term", "12", "--paid", "1"},
         {"--schedule"}},
        {{"compare", "--amount", "1000", "--rate", "10", "--term", "12"}, {}},
        {{"payback", "--amount", "1000", "--rate", "10", "--payment", "100"},
         {"--terms", "--schedule"}},
        {{"dropin", "--amount", "1000", "--rate", "10", "--term", "12", "--extra", "5"},
         {"--schedule"}},
        {{"interest", "--amount", "1000", "--rate", "10", "--days", "5"}, {}},
        {{"rate", "--amount", "1000", "--payment", "100", "--term", "12"}, {}},
        {{"amount", "--rate", "10", "--payment", "100", "--term", "12"}, {}},
        {{"apr", "--amount", "1000", "--rate", "10", "--term", "12", "--fees", "10"}, {}},
    };
    // Every subcommand is here.
    ASSERT_EQ(std::size(cases), cli::subcommands().size());
    for (const auto& c : cases) {
        const std::string& command = c.args[0];
        SCOPED_TRACE(command);
        const std::vector<std::string>& args = c.args;
        const auto at = section.find("\n.TP\n.B " + command + "\n");
        ASSERT_NE(at, std::string::npos);
        // The marker before the name is 8 characters long, so for "payment" the search starts 15
        // past the match, at the line break that ends the heading. That skips the heading's own
        // requests; the next line beginning with a dot closes the paragraph, and keys after it do
        // not count.
        const auto end = section.find("\n.", at + 8 + command.size());
        const std::set<std::string> paragraph = words(section.substr(at, end - at));

        // Inputs, figures, notes and the one-row CSV: in the command's own
        // paragraph; the tables' columns anywhere in the section.
        std::vector<std::string> json_args = args, csv_args = args;
        json_args.insert(json_args.end(), {"--format", "json"});
        csv_args.insert(csv_args.end(), {"--format", "csv"});
        const auto json = run(json_args), csv = run(csv_args);
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_EQ(csv.status, 0) << csv.err;
        for (const std::string& key : json_keys(json.out)) {
            // These three may be described once for the whole section; any other key must stand in
            // this command's paragraph, even if another command's names it.
            const bool shared = key == "command" || key == "inputs" || key == "figures";
            EXPECT_TRUE(shared ? in_section.count(key) : paragraph.count(key)) << key;
        }
        // A table's rows start with the loan's columns: the one-row CSV's
        // keys after "loan_", which the section names as such.
        const auto documented = [&](const std::string& key) {
            // For loan_amount the section must have "loan_" as a word by itself, and this
            // command's paragraph must have "amount".
            if (key.starts_with("loan_"))
                return in_section.count("loan_") > 0 && paragraph.count(key.substr(5)) > 0;
            return in_section.count(key) > 0;
        };
        for (const std::string& key : csv_header(csv.out))
            EXPECT_TRUE(key.starts_with("loan_") ? documented(key) : paragraph.count(key) > 0)
                << key;
        for (const std::string& table : c.tables) {
            // A fresh copy for each table keeps the options apart, so that one run asks for one
            // table.
            std::vector<std::string> asked = csv_args;
            asked.push_back(table);
            const auto rows = run(asked);
            ASSERT_EQ(rows.status, 0) << rows.err;
            for (const std::string& key : csv_header(rows.out))
                EXPECT_TRUE(documented(key)) << table << ": " << key;
        }
    }
}

}  // namespace
