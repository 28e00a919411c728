/*
 * Checks where the printer table is looked up, how its name index is found or made, and which
 * error an unusable table gives. A test writes table bytes into a scratch working folder or a
 * scratch installed folder, opens the table and compares the path, the order and the index source
 * it reports. The installed folder is chosen through PELVERIN_DATA, which the whole process
 * shares, so a test that changes it has to put it back before the next one runs.
 */
#include "platform/data_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "dbf_fixture.h"

namespace platform {
namespace {

using testing_support::dbf_bytes;
using testing_support::FixtureField;
using testing_support::printer_fields;
using testing_support::TempDir;

// Points the installed data folder somewhere else for one test.
class DataDirOverride {
  public:
    // Declare the override after the TempDir it points to: locals are destroyed in reverse order,
    // so the variable is put back before the folder object goes away.
    explicit DataDirOverride(const std::filesystem::path& dir) {
        // The old value is copied into a string because the pointer from getenv may no longer hold
        // it once setenv has run.
        if (const char* old = std::getenv("PELVERIN_DATA")) old_ = old;
        ::setenv("PELVERIN_DATA", dir.c_str(), 1);
    }
    ~DataDirOverride() {
        if (old_) {
            ::setenv("PELVERIN_DATA", old_->c_str(), 1);
        } else {
            ::unsetenv("PELVERIN_DATA");
        }
    }

  private:
    // Empty when the variable was not set at all, which differs from being set to an empty string;
    // the destructor unsets it in the first case and restores the text in the second.
    std::optional<std::string> old_;
};

// The rows are stored out of name order (Star, Epson, HP), so a reader that kept the file's order
// would fail the order checks. The last setup code is split into two literals because a hex escape
// takes every hex digit that follows, and E is one.
std::string small_printer_table() {
    return dbf_bytes(printer_fields(), {{{"Star NX", "\x0F", "\x1B@"}},
                                        {{"Epson FX", "\x0F", "\x1B@"}},
                                        {{"HP LaserJet", "\x1B&k2S",
                                          "\x1B"
                                          "E"}}});
}

TEST(DataFiles, WorkingDirectoryFirstThenInstalledCopy) {
    TempDir work;
    TempDir installed;
    DataDirOverride data(installed.path());
    EXPECT_EQ(installed_data_dir(), installed.path());
    // Both folders are still empty here, so neither step of the search can succeed.
    EXPECT_EQ(find_data_file(work.path(), "PRCODES.DBF"), std::nullopt);

    testing_support::write_file(installed / "PRCODES.DBF", "installed");
    EXPECT_EQ(find_data_file(work.path(), "PRCODES.DBF"), installed / "PRCODES.DBF");

    // A copy from DOS may be in lower case.
    testing_support::write_file(work / "prcodes.dbf", "here");
    EXPECT_EQ(find_data_file(work.path(), "PRCODES.DBF"), work / "prcodes.dbf");
    testing_support::write_file(work / "PRCODES.DBF", "here");
    // With both spellings present, the one that matches the requested name exactly wins over the
    // lower-case copy.
    EXPECT_EQ(find_data_file(work.path(), "PRCODES.DBF"), work / "PRCODES.DBF");
}

TEST(DataFiles, BuiltInDataFolderHoldsTheShippedTable) {
    const char* old = std::getenv("PELVERIN_DATA");
    // Saved by hand, as DataDirOverride can only set the variable and this test needs it absent.
    // The copy is taken before unsetenv, after which the old pointer must not be used.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::unsetenv("PELVERIN_DATA");
    // EXPECT and not ASSERT: a fatal failure would return at once and skip the restore below.
    EXPECT_TRUE(std::filesystem::is_regular_file(installed_data_dir() / "PRCODES.DBF"))
        << installed_data_dir();
    if (saved) ::setenv("PELVERIN_DATA", saved->c_str(), 1);
}

TEST(DataFiles, IndexBesideTheTableOnlyWhereItCanBeWritten) {
    TempDir dir;
    EXPECT_EQ(index_path_for(dir / "PRCODES.DBF"), dir / "PRCODES.NTX");
    testing_support::write_file(dir / "plain", "x");
    // "plain" is an ordinary file, so nothing can be created beneath it, whatever rights the user
    // running the test has.
    EXPECT_EQ(index_path_for(dir / "plain" / "PRCODES.DBF"), std::nullopt);
}

TEST(DataFiles, OpensThePrinterTableInNameOrder) {
    TempDir work;
    TempDir installed;
    DataDirOverride data(installed.path());
    testing_support::write_file(work / "PRCODES.DBF", small_printer_table());

    const PrinterTableResult opened = open_printer_table(work.path());
    ASSERT_TRUE(opened.ok()) << opened.error;
    const PrinterTable& p = *opened.printers;
    EXPECT_EQ(p.dbf, work / "PRCODES.DBF");
    // No index exists yet, so the first opening makes one and leaves it beside the table, where
    // the second opening at the end of this test finds it.
    EXPECT_EQ(p.index.source, IndexSource::built);
    EXPECT_TRUE(std::filesystem::exists(work / "PRCODES.NTX"));
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p.name(0), "Epson FX    ");
    EXPECT_EQ(p.name(1), "HP LaserJet ");
    EXPECT_EQ(p.compr(1), "\x1B&k2S ");
    EXPECT_EQ(p.setup(1),
              "\x1B"
              "E  ");
    EXPECT_EQ(p.name(2), "Star NX     ");
    // seek and jump answer with positions in name order, not record numbers: HP is third in the
    // file but at position 1. The lower-case 's' still finds Star, at position 2.
    EXPECT_EQ(p.seek("H"), 1);
    EXPECT_EQ(p.jump(0, 's'), 2);

    EXPECT_EQ(open_printer_table(work.path()).printers->index.source, IndexSource::reused);
}

TEST(DataFiles, InstalledTableIsUsedWhenTheWorkingDirectoryHasNone) {
    TempDir work;
    TempDir installed;
    DataDirOverride data(installed.path());
    testing_support::write_file(installed / "PRCODES.DBF", small_printer_table());
    const PrinterTableResult opened = open_printer_table(work.path());
    ASSERT_TRUE(opened.ok()) << opened.error;
    EXPECT_EQ(opened.printers->dbf, installed / "PRCODES.DBF");
    // The installed folder is never written, even when it could be: the names
    // are ordered in memory.
    EXPECT_EQ(opened.printers->index.source, IndexSource::in_memory);
    EXPECT_EQ(opened.printers->name(0), "Epson FX    ");
    EXPECT_EQ(index_path_for(installed / "PRCODES.DBF"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(installed / "PRCODES.NTX"));
    EXPECT_FALSE(std::filesystem::exists(work / "PRCODES.NTX"));

    // An index installed with the table is used as it is; a stale one is left
    // alone and the order kept in memory.
    TempDir scratch;
    // Opening a table in the installed folder writes no index, so a valid one is made by opening
    // the same bytes in a scratch working folder and is then copied over.
    testing_support::write_file(scratch / "PRCODES.DBF", small_printer_table());
    ASSERT_TRUE(open_printer_table(scratch.path()).ok());
    std::filesystem::copy_file(scratch / "PRCODES.NTX", installed / "PRCODES.NTX");
    EXPECT_EQ(open_printer_table(work.path()).printers->index.source, IndexSource::reused);
    testing_support::write_file(installed / "PRCODES.NTX", "stale");
    const PrinterTableResult stale = open_printer_table(work.path());
    EXPECT_EQ(stale.printers->index.source, IndexSource::in_memory);
    EXPECT_EQ(stale.printers->name(0), "Epson FX    ");
    EXPECT_EQ(testing_support::read_file(installed / "PRCODES.NTX"), "stale");
}

// A table file that is no file is refused with the reason, not passed over for
// the installed copy.
TEST(DataFiles, WhatIsNoTableFileGivesItsReason) {
    TempDir work;
    TempDir installed;
    DataDirOverride data(installed.path());
    // A good installed table is in place, so a search that skipped the FIFO would open it and
    // leave no error to compare.
    testing_support::write_file(installed / "PRCODES.DBF", small_printer_table());
    testing_support::make_not_a_file(work / "PRCODES.DBF", testing_support::NotAFile::fifo);
    EXPECT_EQ(open_printer_table(work.path()).error, "PRCODES.DBF: is a FIFO, not a file");
}

TEST(DataFiles, PrinterTableErrors) {
    TempDir work;
    TempDir installed;
    DataDirOverride data(installed.path());
    EXPECT_EQ(open_printer_table(work.path()).error, "PRCODES.DBF: file not found");

    std::string cut = small_printer_table();
    // The whole table is 199 bytes, so 169 remain. The header still claims 3 records, which need
    // 129 + 3 * 23 = 198 bytes; the end byte is not counted.
    cut.resize(cut.size() - 30);
    testing_support::write_file(work / "PRCODES.DBF", cut);
    EXPECT_EQ(open_printer_table(work.path()).error,
              "PRCODES.DBF: record count 3 needs 198 bytes, file has 169");

    testing_support::write_file(
        work / "PRCODES.DBF",
        dbf_bytes({{"PR_NAME", 'C', 12}, {"PR_COMPR", 'C', 6}}, {{{"Epson", "\x0F"}}}));
    EXPECT_EQ(open_printer_table(work.path()).error, "PRCODES.DBF: no field PR_SETUP");

    testing_support::write_file(
        work / "PRCODES.DBF",
        dbf_bytes({{"PR_NAME", 'N', 4}, {"PR_COMPR", 'C', 6}, {"PR_SETUP", 'C', 4}},
                  {{{"12", "\x0F", ""}}}));
    EXPECT_EQ(open_printer_table(work.path()).error,
              "PRCODES.DBF: field PR_NAME is not a character field");
    // A failed opening writes nothing.
    EXPECT_FALSE(std::filesystem::exists(work / "PRCODES.NTX"));
}

}  // namespace
}  // namespace platform
