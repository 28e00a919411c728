// Loads files we write into Gnumeric's converter, when it is installed, and
// checks that numbers, dates and labels land in the right cells.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "writers/wk1_layout.h"
#include "writers/wk1_reader.h"
#include "support/ssconvert.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::cell;
using testing_support::number;
using testing_support::Sheet;

// The digit groups of a date cell, so that any order of day, month and year
// Gnumeric chooses can be checked.
std::vector<int> digit_groups(const std::string& text) {
    // A value of -1 means that no group is open, which keeps a group of 0 apart from none. The
    // blank added to the text closes a group at its very end. "02/01/2024" gives 2, 1, 2024.
    std::vector<int> out;
    int value = -1;
    for (char c : text + ' ') {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else if (value >= 0) {
            out.push_back(value);
            value = -1;
        }
    }
    return out;
}

// Skipping in SetUp keeps the test body from running, so a machine without ssconvert reports
// skipped tests instead of failed ones.
class Wk1InteropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::have_ssconvert())
            GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
    }

    // Writes the table, converts it to CSV and reads the cells back.
    Sheet round_trip(const values::Table& table, const std::vector<std::string>& headings) {
        const fs::path wk1 = dir_ / "SHEET.WK1";
        const auto failure = writers::write_wk1(table, headings, wk1.string());
        // The message is evaluated only when the check fails, which is when failure holds a value
        // to read.
        EXPECT_FALSE(failure) << failure->text;
        bool converted = false;
        Sheet sheet = testing_support::read_back(wk1, dir_ / "sheet.csv", converted);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return a Sheet.
        EXPECT_TRUE(converted);
        return sheet;
    }

    // GoogleTest builds a new fixture for each test, so the tests don't share this directory.
    testing_support::TempDir dir_{"pelverin-wk1-interop"};
};

}  // namespace

TEST_F(Wk1InteropTest, ScheduleCellsLandWhereTheyBelong) {
    const values::Table table = {
        {std::string("   1"), *values::Date::from_ymd(2024, 2, 1), 100000.0, 67.0979072127,
         666.666666667, 666.666666667, 99932.9020927873},
        {std::string("  12"), *values::Date::from_ymd(2000, 1, 1), 123456789.126, -1234.565, 2.675,
         -0.000001, 0.0},
    };
    const Sheet sheet = round_trip(table, {"Pmt. #", "  Date", "    Balance", "    Principle",
                                           "  Curr. Interest", "  Accrued Int.", "  End Balance"});
    // Rows and columns count from 0: two rows of blanks over nine columns, the group headings from
    // column 2 on, the column names, the dashes, and then the data from row 5.
    EXPECT_EQ(cell(sheet, 0, 0), " ");
    EXPECT_EQ(cell(sheet, 1, 8), " ");
    EXPECT_EQ(cell(sheet, 2, 2), "Loan");
    EXPECT_EQ(cell(sheet, 2, 3), "Applied To");
    EXPECT_EQ(cell(sheet, 3, 0), "Pmt. #");
    EXPECT_EQ(cell(sheet, 3, 6), "Balance");
    EXPECT_EQ(cell(sheet, 4, 6), "-----------");

    EXPECT_EQ(cell(sheet, 5, 0), "   1");
    // February 1 has a different day and month, so a swap would show here; January 1 in the next
    // row can't show it.
    const auto first = digit_groups(cell(sheet, 5, 1));
    EXPECT_TRUE((first == std::vector<int>{2024, 2, 1} || first == std::vector<int>{2, 1, 2024}))
        << cell(sheet, 5, 1);
    EXPECT_EQ(number(sheet, 5, 2), 100000.0);
    EXPECT_EQ(number(sheet, 5, 3), 67.1);
    EXPECT_EQ(number(sheet, 5, 4), 666.67);
    EXPECT_EQ(number(sheet, 5, 6), 99932.9);

    EXPECT_EQ(cell(sheet, 6, 0), "  12");
    const auto second = digit_groups(cell(sheet, 6, 1));
    EXPECT_TRUE((second == std::vector<int>{2000, 1, 1} || second == std::vector<int>{1, 1, 2000}))
        << cell(sheet, 6, 1);
    EXPECT_EQ(number(sheet, 6, 2), 123456789.13);
    EXPECT_EQ(number(sheet, 6, 3), -1234.57);
    EXPECT_EQ(number(sheet, 6, 4), 2.68);
    // Compared as text, because as numbers -0 and 0 are equal and a minus sign would go unnoticed.
    EXPECT_EQ(cell(sheet, 6, 5), "0");
    EXPECT_EQ(cell(sheet, 6, 6), "0");
}

TEST_F(Wk1InteropTest, ComparisonGridCellsLandWhereTheyBelong) {
    std::vector<std::string> headings = {"  Loan Amount  "};
    for (int k = 0; k < 9; ++k) headings.push_back("   " + std::to_string(7 + k) + ".00 %   ");
    values::Table table;
    for (double amount : {10000.0, 20000.0}) {
        values::Row row{amount};
        // The 0.126 makes rounding visible: 10000 / 100 + 0.126 comes back as 100.13, and the last
        // column as 108.13.
        for (int k = 0; k < 9; ++k) row.emplace_back(amount / 100.0 + k + 0.126);
        table.push_back(row);
    }
    const Sheet sheet = round_trip(table, headings);
    for (std::size_t k = 0; k < 10; ++k) {
        // The comparison layout keeps the blanks around a heading, while the schedule shows "
        // Balance" as "Balance".
        EXPECT_EQ(cell(sheet, 3, k), headings[k]);
        EXPECT_EQ(cell(sheet, 4, k), "---------------");
    }
    EXPECT_EQ(number(sheet, 5, 0), 10000.0);
    EXPECT_EQ(number(sheet, 5, 1), 100.13);
    EXPECT_EQ(number(sheet, 5, 9), 108.13);
    EXPECT_EQ(number(sheet, 6, 0), 20000.0);
    EXPECT_EQ(number(sheet, 6, 9), 208.13);
    // Two blank rows, row 2 without labels, headings, dashes and two rows of data.
    EXPECT_EQ(sheet.size(), 7u);
}
