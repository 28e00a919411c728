// What every calculator of the main menu brings beside its screen: a help
// topic of the shared outline, rows in the screen-against-command-line test
// for a subcommand the command line has, and its entries in the manual page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screens.h"
#include "cli/subcommand.h"
#include "lease_example.h"
#include "screen_command_cases.h"
#include "support/help_outline.h"
#include "support/temp_dir.h"
#include "values/number_format.h"

namespace {

const std::string& manual() {
    static const std::string page =
        testing_support::read_file(std::string(PELVERIN_SOURCE_DIR) + "/doc/pelverin.1");
    return page;
}

// The pieces a calculator's row lacks, each named as doc/new_calculator.md names it.
std::vector<std::string> missing_pieces(const shell::ScreenRow& row) {
    std::vector<std::string> missing;
    const std::string routine(row.routine);
    if (row.help.kind != shell::HelpChoice::Kind::Text || row.help.lines == nullptr) {
        missing.push_back("a help topic (.help = text(...) in its row of src/app/screens.cpp)");
    } else if (auto outline = testing_support::has_shared_outline(row.help.lines()); !outline) {
        missing.push_back("the shared outline in its help topic: " +
                          std::string(outline.message()));
    }
    const auto& cases = screen_command::cases();
    const auto c = std::find_if(cases.begin(), cases.end(),
                                [&](const auto& x) { return x.routine == routine; });
    if (c == cases.end()) {
        missing.push_back("its rows in tests/app/screen_command_cases.h");
    } else {
        const std::string& command = c->args.at(0);
        if (cli::subcommand_named(command) == nullptr)
            missing.push_back("the subcommand " + command + " in src/cli/subcommands.cpp");
        const std::string& page = manual();
        const auto columns = page.find(".SS Columns and keys\n");
        const auto columns_end = page.find("\n.SH ", columns);
        const auto keys = page.substr(columns, columns_end - columns);
        if (columns == std::string::npos || keys.find("\n.B " + command + "\n") == std::string::npos)
            missing.push_back("a paragraph for " + command +
                              " under \"Columns and keys\" in doc/pelverin.1");
        if (page.find("\n.B " + command + " ") == std::string::npos)
            missing.push_back("its command line under COMMANDS in doc/pelverin.1");
    }
    if (row.item &&
        manual().find("\n.SS " + values::trim(row.item->text) + "\n") == std::string::npos)
        missing.push_back("a section \".SS " + values::trim(row.item->text) +
                          "\" under KEYS in doc/pelverin.1");
    return missing;
}

TEST(Calculators, EachBringsItsHelpTopicCommandLineCaseAndManualEntries) {
    int calculators = 0;
    for (const shell::ScreenRow& row : app::screens()) {
        if (!row.item || !row.run) continue;
        ++calculators;
        for (const std::string& piece : missing_pieces(row))
            ADD_FAILURE() << row.routine << " lacks " << piece;
    }
    EXPECT_GT(calculators, 0);
}

// The test names each piece a calculator has not brought yet: the doc's
// example has its help topic and none of the rest.
TEST(Calculators, AMissingPieceIsNamed) {
    const shell::ScreenTable table = app::screens_with_lease();
    const auto lease = std::find_if(table.begin(), table.end(),
                                    [](const auto& row) { return row.routine == "LEASE"; });
    ASSERT_NE(lease, table.end());
    EXPECT_EQ(missing_pieces(*lease),
              (std::vector<std::string>{"its rows in tests/app/screen_command_cases.h",
                                        "a section \".SS Lease Payments\" under KEYS in "
                                        "doc/pelverin.1"}));
    shell::ScreenRow bare = *lease;
    bare.help = {};
    EXPECT_EQ(missing_pieces(bare).front(),
              "a help topic (.help = text(...) in its row of src/app/screens.cpp)");
}

}  // namespace
