/*
 * Checks the worksheet writer at two levels: the bytes of single values, and whole files written
 * into a temporary folder. The file tests take one path: CREATE123 with a name, WRITE123 and
 * WIDTH123 for the records, then CLOSE123. Results are compared through bytes(), through the file
 * on disk, or decoded by the reader in testing_support.
 */
#include "writers/wk1_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "writers/wk1_reader.h"

namespace fs = std::filesystem;

namespace {

// Takes ints so that values above 127 need no cast at the call; zero bytes are kept, since the
// string grows by count and not up to a terminator.
std::string bytes_of(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

class Wk1WriterTest : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Built anew for each test, so the files of one test are not seen by another.
    testing_support::TempDir dir_{"pelverin-wk1"};
};

}  // namespace

TEST(Wk1Bytes, NumbersAreLittleEndianDoubles) {
    EXPECT_EQ(writers::D2BIN(1.0), bytes_of({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(writers::D2BIN(-2.5), bytes_of({0, 0, 0, 0, 0, 0, 0x04, 0xC0}));
    EXPECT_EQ(writers::D2BIN(36526.0), bytes_of({0, 0, 0, 0, 0xC0, 0xD5, 0xE1, 0x40}));
}

TEST(Wk1Bytes, DateSerialsCountFromTheSheetsBase) {
    // With 1 January 1900 as day 1 the calendar gives 31 + 28 + 1 = 60; the expected 61 leaves
    // room for a 29 February that 1900 did not have.
    EXPECT_EQ(writers::wk1_date_serial(*values::Date::from_ymd(1900, 3, 1)), 61.0);
    EXPECT_EQ(writers::wk1_date_serial(*values::Date::from_ymd(2000, 1, 1)), 36526.0);
    EXPECT_EQ(writers::wk1_date_serial(*values::Date::from_ymd(2024, 2, 1)), 45323.0);
}

TEST_F(Wk1WriterTest, RecordBytesAreExact) {
    writers::Wk1Writer w;
    ASSERT_TRUE(w.CREATE123(path("A.WK1")));
    const std::string bof = bytes_of({0, 0, 2, 0, 6, 4});
    EXPECT_EQ(w.bytes(), bof);

    w.WRITE123(0, 0, std::string(" "));
    // Length 8 is one format byte, two for the column, two for the row, the quote, the blank and
    // the closing zero.
    const std::string blank = bytes_of({15, 0, 8, 0, 255, 0, 0, 0, 0, 39, 32, 0});
    w.WIDTH123(3, 12);
    const std::string width = bytes_of({8, 0, 3, 0, 3, 0, 12});
    w.WRITE123(7, 1, *values::Date::from_ymd(2000, 1, 1));
    const std::string date = bytes_of({14, 0, 13, 0, 249, 1, 0, 7, 0}) + writers::D2BIN(36526.0);
    w.WRITE123(300, 258, 1.5);
    // The call passes row then column, but the record holds the column first: 258 is 2 + 1 * 256
    // and 300 is 44 + 1 * 256, so both high bytes are tested.
    const std::string number = bytes_of({14, 0, 13, 0, 255, 2, 1, 44, 1}) + writers::D2BIN(1.5);
    ASSERT_TRUE(w.CLOSE123()) << w.error();
    const std::string eof = bytes_of({1, 0, 0, 0});

    const std::string expected = bof + blank + width + date + number + eof;
    EXPECT_EQ(w.bytes(), expected);
    EXPECT_EQ(testing_support::read_file(path("A.WK1")), expected);
    EXPECT_FALSE(w.is_open());
}

TEST_F(Wk1WriterTest, LabelsAreCutTo238Characters) {
    const std::string exact(238, 'x');
    std::string longer = std::string(238, 'y') + "TAIL";
    writers::Wk1Writer w;
    ASSERT_TRUE(w.CREATE123(path("L.WK1")));
    w.WRITE123(5, 0, exact);
    w.WRITE123(5, 1, longer);
    w.WRITE123(5, 2, std::string());
    ASSERT_TRUE(w.CLOSE123()) << w.error();

    auto records = testing_support::split(w.bytes());
    ASSERT_TRUE(records);
    // BOF, three labels and EOF, which puts the labels at 1 to 3.
    ASSERT_EQ(records->size(), 5u);
    EXPECT_EQ((*records)[1].data.size(), 7u + 238u);
    EXPECT_EQ((*records)[1].data.substr(6, 238), exact);
    EXPECT_EQ((*records)[2].data.size(), 7u + 238u);
    EXPECT_EQ((*records)[2].data.substr(6), std::string(238, 'y') + '\0');
    // Empty text still makes a record, unlike the empty date and the non-finite numbers in the
    // next test.
    EXPECT_EQ(testing_support::describe((*records)[3]), "LABEL 255 5 2 ''");
}

TEST_F(Wk1WriterTest, CellsWithoutAValueWriteNothing) {
    writers::Wk1Writer w;
    ASSERT_TRUE(w.CREATE123(path("E.WK1")));
    w.WRITE123(5, 1, values::Date{});
    w.WRITE123(5, 2, std::numeric_limits<double>::quiet_NaN());
    w.WRITE123(5, 3, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(w.CLOSE123());
    EXPECT_EQ(testing_support::list(w.bytes()), (testing_support::Listing{"BOF 1030", "EOF"}));
}

TEST_F(Wk1WriterTest, BlanksAroundTheNameAreNotPartOfIt) {
    writers::Wk1Writer w;
    ASSERT_TRUE(w.CREATE123(" " + path("T.WK1") + "   "));
    ASSERT_TRUE(w.CLOSE123()) << w.error();
    EXPECT_EQ(testing_support::read_file(path("T.WK1")), bytes_of({0, 0, 2, 0, 6, 4, 1, 0, 0, 0}));
}

TEST_F(Wk1WriterTest, AFileThatCannotBeCreatedLeavesNothingOpen) {
    writers::Wk1Writer w;
    EXPECT_FALSE(w.CREATE123(path("NOWHERE/A.WK1")));
    EXPECT_FALSE(w.is_open());
    EXPECT_NE(w.error().find("NOWHERE/A.WK1"), std::string::npos) << w.error();
    // Records sent to a writer with no file go nowhere.
    w.WRITE123(0, 0, std::string("x"));
    // Not even the BOF record is kept after a failed create.
    EXPECT_TRUE(w.bytes().empty());
    EXPECT_FALSE(w.CLOSE123());
    EXPECT_FALSE(fs::exists(path("NOWHERE")));
}

TEST_F(Wk1WriterTest, NothingReachesTheDiskBeforeTheClose) {
    { std::ofstream(path("OLD.WK1")) << "old contents"; }
    writers::Wk1Writer w;
    ASSERT_TRUE(w.CREATE123(path("OLD.WK1")));
    w.WRITE123(5, 0, 1.0);
    // The old file must outlive both the create and the write; CLOSE123 is what replaces it.
    EXPECT_EQ(testing_support::read_file(path("OLD.WK1")), "old contents");
    ASSERT_TRUE(w.CLOSE123()) << w.error();
    EXPECT_EQ(testing_support::read_file(path("OLD.WK1")), w.bytes());
    // Only the file itself is left in the folder, no temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}
