/*
 * Checks the WK1 writer at three levels: the rounding of a single number, the exact order of
 * records in a sheet, and what happens to files on disk when writing fails. For the record tests a
 * table is written to a temporary directory, read back as bytes and turned into a listing with one
 * line per record, which is compared with a listing built here. The schedule and the comparison
 * grid have different record orders and column widths, but both begin with the same blank rows.
 */
#include "writers/wk1_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "writers/wk1_reader.h"
#include "support/dates.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::Listing;
using testing_support::ymd;
using values::Date;
using values::Table;

namespace {

const std::vector<std::string> kScheduleHeadings = {
    "Pmt. #",           "  Date",         "    Balance",  "    Principle",
    "  Curr. Interest", "  Accrued Int.", "  End Balance"};

// Gives the listing's line for a label record. The quotes make blanks at either end of the text
// visible in a failure.
std::string label(int row, int col, const std::string& text) {
    return "LABEL 255 " + std::to_string(row) + " " + std::to_string(col) + " '" + text + "'";
}
// The value is text, so the digits must match exactly as the listing prints them. Format 255 is
// used for amounts and 249 for dates.
std::string number(int row, int col, const std::string& value, int format = 255) {
    return "NUMBER " + std::to_string(format) + " " + std::to_string(row) + " " +
           std::to_string(col) + " " + value;
}

// BOF and the two blank rows every sheet starts with.
Listing sheet_start() {
    // The blanks cover nine columns in both layouts, although a schedule fills seven and a
    // comparison ten.
    Listing out{"BOF 1030"};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 9; ++c) out.push_back(label(r, c, " "));
    }
    return out;
}

class Wk1FileTest : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // New for each test, which lets the last test count the files in it.
    testing_support::TempDir dir_{"pelverin-wk1"};
};

}  // namespace

TEST(Wk1Number, RoundsToTwoDecimalsAsTheReportColumnShows) {
    struct Case {
        double value;
        double stored;
    };
    // Ties go away from zero: -12345678.125 is held exactly and becomes -12345678.13. A double
    // also holds the quarter in 1e15 + 0.25, and it still goes, so large values lose decimals that
    // two-place rounding alone would keep.
    const Case cases[] = {
        {1234.5678, 1234.57},
        {2.675, 2.68},  // read as shown, not as its binary neighbour 2.67499...
        {-1234.565, -1234.57},
        {67.0979072127, 67.1},
        {99999999.994, 99999999.99},
        {-9999999.994, -9999999.99},
        // Too wide for the 11-character column: rounded all the same.
        {99999999.995, 100000000.0},
        {123456789.126, 123456789.13},
        {-12345678.125, -12345678.13},
        {1e15 + 0.25, 1e15},
    };
    // The comparison is exact: the result must be the very double that the two-decimal literal
    // gives.
    for (const auto& c : cases) EXPECT_EQ(writers::wk1_number(c.value), c.stored) << c.value;
}

TEST(Wk1Number, ValuesThatRoundToZeroArePositiveZero) {
    for (double v : {-0.000001, -0.004999, -0.0, 0.001}) {
        const double stored = writers::wk1_number(v);
        EXPECT_EQ(stored, 0.0) << v;
        // -0.0 == 0.0 is true, so only the sign bit shows a negative zero.
        EXPECT_FALSE(std::signbit(stored)) << v;
    }
}

TEST_F(Wk1FileTest, ScheduleRecordOrder) {
    const Table table = {
        {std::string("   1"), ymd(2024, 2, 1), 100000.0, 67.0979072127, 666.666666667,
         666.666666667, 99932.9020927873},
        {std::string("   2"), ymd(2024, 3, 1), 99932.9020927873, 67.5452265941, 666.219347285,
         1332.88601395, -0.000001},
    };
    const auto failure = writers::write_wk1(table, kScheduleHeadings, path("SCHED.WK1"));
    ASSERT_FALSE(failure) << failure->text;

    Listing expected = sheet_start();
    // Nine widths are written, though the schedule has only seven columns.
    for (int c = 0; c < 9; ++c) expected.push_back("COLW1 " + std::to_string(c) + " 12");
    // c is the column of the next label. The group labels start over Balance, so the number and
    // date columns have none.
    int c = 2;
    for (const char* t : {"Loan", "Applied To", "Current", "Accrued", "Ending"}) {
        expected.push_back(label(2, c++, t));
    }
    c = 0;
    for (const char* t :
         {"Pmt. #", "Date", "Balance", "Principle", "Interest", "Interest", "Balance"}) {
        expected.push_back(label(3, c++, t));
    }
    for (c = 0; c < 7; ++c) expected.push_back(label(4, c, "-----------"));
    // Cells follow row by row from left to right. The two dates are 29 days apart, the length of
    // February 2024, and the -0.000001 at the end is stored as 0.
    const Listing rows = {
        label(5, 0, "   1"),     number(5, 1, "45323", 249), number(5, 2, "100000"),
        number(5, 3, "67.1"),    number(5, 4, "666.67"),     number(5, 5, "666.67"),
        number(5, 6, "99932.9"), label(6, 0, "   2"),        number(6, 1, "45352", 249),
        number(6, 2, "99932.9"), number(6, 3, "67.55"),      number(6, 4, "666.22"),
        number(6, 5, "1332.89"), number(6, 6, "0"),
    };
    expected.insert(expected.end(), rows.begin(), rows.end());
    expected.push_back("EOF");

    const std::string bytes = testing_support::read_file(path("SCHED.WK1"));
    EXPECT_THAT(testing_support::list(bytes), ::testing::ElementsAreArray(expected));
    ASSERT_GE(bytes.size(), 4u);
    // The end record is checked in raw bytes too: type 1 and length 0, both with the low byte
    // first. The explicit length of 4 is needed because the string would otherwise stop at the
    // first zero byte.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x01\x00\x00\x00", 4));
}

TEST_F(Wk1FileTest, ComparisonRecordOrder) {
    std::vector<std::string> headings = {"  Loan Amount  "};
    for (int k = 0; k < 9; ++k) headings.push_back("   " + std::to_string(7 + k) + ".00 %   ");
    Table table;
    for (double amount : {10000.0, 123456789.126}) {
        values::Row row{amount};
        // The 0.001 must vanish in rounding: 10000 / 100 + 0.001 is stored as 100, and
        // 1234567.89126 + 0.001 as 1234567.89.
        for (int k = 0; k < 9; ++k) row.emplace_back(amount / 100.0 + k + 0.001);
        table.push_back(row);
    }
    const auto failure = writers::write_wk1(table, headings, path("GRID.WK1"));
    ASSERT_FALSE(failure) << failure->text;

    Listing expected = sheet_start();
    for (int c = 0; c < 10; ++c) expected.push_back("COLW1 " + std::to_string(c) + " 15");
    // Here a heading and its dashes alternate column by column, while the schedule writes the
    // whole heading row first and then all the dashes.
    for (int c = 0; c < 10; ++c) {
        expected.push_back(label(3, c, headings[std::size_t(c)]));
        expected.push_back(label(4, c, "---------------"));
    }
    expected.push_back(number(5, 0, "10000"));
    for (int k = 0; k < 9; ++k) expected.push_back(number(5, k + 1, std::to_string(100 + k)));
    expected.push_back(number(6, 0, "123456789.13"));
    const char* big[] = {"1234567.89", "1234568.89", "1234569.89", "1234570.89", "1234571.89",
                         "1234572.89", "1234573.89", "1234574.89", "1234575.89"};
    for (int k = 0; k < 9; ++k) expected.push_back(number(6, k + 1, big[k]));
    expected.push_back("EOF");

    EXPECT_THAT(testing_support::list(testing_support::read_file(path("GRID.WK1"))),
                ::testing::ElementsAreArray(expected));
}

// The sheet without a file is the file's bytes, for both layouts.
TEST_F(Wk1FileTest, BytesWithoutAFileAreTheFileBytes) {
    std::vector<std::string> grid_headings(10, "  h  ");
    const Table grid(2, values::Row(10, 1234.567));
    const Table schedule = {
        {std::string("   1"), ymd(2024, 2, 1), 100000.0, 67.1, 666.67, 666.67, 99932.9}};
    struct Case {
        const Table* table;
        const std::vector<std::string>* headings;
    } cases[] = {{&schedule, &kScheduleHeadings}, {&grid, &grid_headings}};
    for (const auto& c : cases) {
        // Both layouts go to the same path, so the second write also has to replace the first file
        // completely.
        ASSERT_FALSE(writers::write_wk1(*c.table, *c.headings, path("S.WK1")));
        const std::string file = testing_support::read_file(path("S.WK1"));
        // Keeps two empty results from passing as equal.
        EXPECT_GT(file.size(), 100u);
        EXPECT_EQ(writers::wk1_bytes(*c.table, *c.headings), file);
    }
}

TEST_F(Wk1FileTest, CellsARowDoesNotHaveAreSkipped) {
    // The first row has no cells and the second has a number and an empty date, which gives no
    // record either.
    const Table table = {{}, {std::string("   2"), Date{}}};
    const auto failure = writers::write_wk1(table, kScheduleHeadings, path("GAPS.WK1"));
    ASSERT_FALSE(failure) << failure->text;
    const Listing listing = testing_support::list(testing_support::read_file(path("GAPS.WK1")));
    ASSERT_GE(listing.size(), 3u);
    // The second row stays at sheet row 6; the empty row before it keeps its place at row 5.
    EXPECT_EQ(listing[listing.size() - 2], label(6, 0, "   2"));
    EXPECT_EQ(listing.back(), "EOF");
    // BOF, 18 blanks, 9 widths, 19 heading labels (5 group labels, 7 names, 7 dashes), one cell
    // and EOF: 49 records.
    EXPECT_EQ(listing.size(), 1u + 18u + 9u + 19u + 1u + 1u);
}

TEST_F(Wk1FileTest, AFileThatCannotBeCreated) {
    bool told = false;
    const auto failure = writers::write_wk1(values::Table{}, kScheduleHeadings,
                                            path("MISSING/SCHED.WK1"), [&] { told = true; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->stage, writers::Wk1Stage::create);
    EXPECT_NE(failure->text.find("MISSING/SCHED.WK1"), std::string::npos) << failure->text;
    // The callback isn't called when the file can't be created; in the next test, where writing
    // fails later, it is.
    EXPECT_FALSE(told);
    EXPECT_FALSE(fs::exists(path("MISSING")));
}

TEST_F(Wk1FileTest, AFailedWriteKeepsTheOldFile) {
    { std::ofstream(path("KEEP.WK1")) << "the user's old sheet"; }
    Table table;
    for (int i = 0; i < 50; ++i)
        table.push_back({std::string("   1"), ymd(2024, 2, 1), 1.0, 2.0, 3.0, 4.0, 5.0});

    // A file-size limit makes the disk refuse the bytes after the first 512.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit small = old_limit;
    small.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool told = false;
    const auto failure =
        writers::write_wk1(table, kScheduleHeadings, path("KEEP.WK1"), [&] { told = true; });
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    // Limit and handler are restored before the checks, because a failing ASSERT leaves the test
    // at once and the later tests in this process would still run under the 512-byte limit.
    std::signal(SIGXFSZ, old_handler);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->stage, writers::Wk1Stage::write);
    EXPECT_NE(failure->text.find("KEEP.WK1"), std::string::npos) << failure->text;
    EXPECT_TRUE(told);
    EXPECT_EQ(testing_support::read_file(path("KEEP.WK1")), "the user's old sheet");
    // The one entry is KEEP.WK1 itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1)
        << "a temporary was left behind";
}
