/*
 * Checks the dBase III table reader on the shipped printer table, on small tables built in memory,
 * and on damaged or unsuitable input. parse_dbf takes bytes and a name to report, so faults in the
 * layout are tested without a disk; read_dbf takes a path and is used where the file itself
 * matters. Either way the result holds a table or an error that begins with the file's name, and
 * ok() tells which. Record values keep their padding blanks, so expected texts are as wide as
 * their fields.
 */
#include "platform/dbf_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "dbf_fixture.h"
#include "support/time_limit.h"

namespace platform {
namespace {

using testing_support::dbf_bytes;
using testing_support::printer_fields;
using testing_support::TempDir;

const std::string kShipped = std::string(PELVERIN_SOURCE_DIR) + "/data/PRCODES.DBF";

// Two live records and a deleted one between them.
std::string sample_bytes(bool end_byte = true) {
    // The deleted record still takes up its 23 bytes and counts in the header, so the header says
    // 3 while a reader should return 2.
    return dbf_bytes(printer_fields(),
                     {{{"Epson FX", "\x0F", "\x1B@"}},
                      {{"Gone", "x", "y"}, true},
                      {{"HP LaserJet", "\x1B(s16H",
                        "\x1B"
                        "E"}}},
                     end_byte);
}

TEST(DbfTable, ShippedPrinterTable) {
    const DbfReadResult read = read_dbf(kShipped);
    ASSERT_TRUE(read.ok()) << read.error;
    const DbfTable& t = *read.table;
    const int name = t.field_index("PR_NAME");
    const int compr = t.field_index("PR_COMPR");
    const int setup = t.field_index("PR_SETUP");
    // field_index gives -1 for an unknown name, so these must stop the test before the results are
    // used as subscripts.
    ASSERT_GE(name, 0);
    ASSERT_GE(compr, 0);
    ASSERT_GE(setup, 0);
    EXPECT_GE(t.records.size(), 12u);
    for (const auto& record : t.records) {
        ASSERT_EQ(record.size(), t.fields.size());
        for (std::size_t f = 0; f < t.fields.size(); ++f) {
            EXPECT_EQ(record[f].size(), static_cast<std::size_t>(t.fields[f].length));
        }
    }
    // Returns the first record whose name starts with the prefix, or null. The pointer leads into
    // t.records and is good only while the read result lives.
    auto find = [&](const std::string& prefix) -> const std::vector<std::string>* {
        for (const auto& r : t.records) {
            if (r[name].rfind(prefix, 0) == 0) return &r;
        }
        return nullptr;
    };
    const auto width = [&](int f) { return static_cast<std::size_t>(t.fields[f].length); };
    const auto* fx = find("Epson FX-80");
    ASSERT_NE(fx, nullptr);
    // Widths come from the table itself, so the check holds whatever the field lengths are: one
    // code byte, then blanks for the rest.
    EXPECT_EQ((*fx)[compr], "\x0F" + std::string(width(compr) - 1, ' '));
    EXPECT_EQ((*fx)[setup], "\x1B@" + std::string(width(setup) - 2, ' '));
    const auto* ibm = find("IBM Proprinter");
    ASSERT_NE(ibm, nullptr);
    EXPECT_EQ((*ibm)[setup], "\x12" + std::string(width(setup) - 1, ' '));
    const auto* text_only = find("Text only");
    ASSERT_NE(text_only, nullptr);
    EXPECT_EQ((*text_only)[compr], std::string(width(compr), ' '));
    EXPECT_EQ((*text_only)[setup], std::string(width(setup), ' '));
}

TEST(DbfTable, ShippedFileIsWhatTheToolWrites) {
    TempDir dir;
    const auto out = dir / "PRCODES.DBF";
    // The quotes keep paths with blanks in one piece when the shell splits the command.
    const std::string command =
        std::string("\"") + PELVERIN_MAKE_PRCODES + "\" \"" + out.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(testing_support::read_file(out), testing_support::read_file(kShipped));
}

TEST(DbfTable, ReadsFieldsAndRecordsSkippingDeleted) {
    const DbfReadResult read = parse_dbf(sample_bytes(), "T.DBF");
    ASSERT_TRUE(read.ok()) << read.error;
    const DbfTable& t = *read.table;
    ASSERT_EQ(t.fields.size(), 3u);
    EXPECT_EQ(t.fields[1].name, "PR_COMPR");
    EXPECT_EQ(t.fields[1].type, 'C');
    EXPECT_EQ(t.fields[1].length, 6);
    ASSERT_EQ(t.records.size(), 2u);
    EXPECT_EQ(t.records[0][0], "Epson FX    ");
    EXPECT_EQ(t.records[0][1], "\x0F     ");
    EXPECT_EQ(t.records[1][2],
              "\x1B"
              "E  ");
    // Field names match in any letter case but only as a whole: a name one letter short is not
    // found.
    EXPECT_EQ(t.field_index("pr_setup"), 2);
    EXPECT_EQ(t.field_index("PR_SETU"), -1);
}

TEST(DbfTable, AcceptsTheUsualVariants) {
    // No end byte after the records.
    EXPECT_TRUE(parse_dbf(sample_bytes(false), "T.DBF").ok());
    // Version byte of a table with a memo file.
    std::string memo = sample_bytes();
    memo[0] = static_cast<char>(0x83);
    EXPECT_TRUE(parse_dbf(memo, "T.DBF").ok());
    // A pad byte after the terminator, counted in the header length.
    std::string padded = sample_bytes();
    // The terminator is at offset 128, so the pad goes in at 129 and the records move to 130. The
    // header length must say 130 too, as the reader finds the first record by it; starting at 129
    // would shift each value by one byte.
    padded.insert(129, 1, '\0');
    padded[8] = static_cast<char>(130);
    const DbfReadResult read = parse_dbf(padded, "T.DBF");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.table->records[1][0], "HP LaserJet ");
    // No records at all.
    EXPECT_TRUE(parse_dbf(dbf_bytes(printer_fields(), {}), "T.DBF").table->records.empty());
}

TEST(DbfTable, BrokenFilesAreNamedWithTheFault) {
    // The sample: 32-byte header, 3 descriptors, 0x0D (129 bytes), 3 records of
    // 23 bytes, 0x1A: 199 bytes.
    const std::string good = sample_bytes();
    ASSERT_EQ(good.size(), 199u);
    // Overwrites bytes in a copy of the good table without changing its length, so each patched
    // case differs from a valid file only where stated. Bytes that include a zero must come as a
    // std::string with an explicit length, because a plain literal would end at the zero.
    auto patched = [&](std::size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    // Numbers in the header are stored low byte first: the record count at offset 4, the header
    // length at 8, the record length at 10. So F4 01 at 8 reads as 500, and 28 00 00 00 at 4 as 40
    // records, needing 129 + 40 * 23 = 1049 bytes. The largest count gives a size beyond 32 bits,
    // so the sum has to be done in a wider type. Descriptors start at 32, 64 and 96, with the name
    // first and the length at byte 16.
    const Case cases[] = {
        {"empty", "", "PRCODES.DBF: the file is empty"},
        {"truncated header", good.substr(0, 20),
         "PRCODES.DBF: header is 20 bytes, a table header needs 32"},
        {"not dBase III", patched(0, "\x30"),
         "PRCODES.DBF: not a dBase III table (version byte 0x30)"},
        {"header length beyond the file", patched(8, std::string("\xF4\x01", 2)),
         "PRCODES.DBF: header length 500 is beyond the end of the file (199 bytes)"},
        {"header length too small", patched(8, std::string("\x10\x00", 2)),
         "PRCODES.DBF: header length 16 leaves no room for field descriptors"},
        {"missing terminator", patched(128, " "),
         "PRCODES.DBF: field descriptors do not end with 0x0D within the 129-byte header"},
        {"record length", patched(10, std::string("\x18\x00", 2)),
         "PRCODES.DBF: record length 24 does not match the fields (1 + 22 = 23)"},
        {"record count beyond the file", patched(4, std::string("\x28\x00\x00\x00", 4)),
         "PRCODES.DBF: record count 40 needs 1049 bytes, file has 199"},
        {"huge record count", patched(4, "\xFF\xFF\xFF\xFF"),
         "PRCODES.DBF: record count 4294967295 needs 98784247914 bytes, file has 199"},
        {"records cut short", good.substr(0, 190),
         "PRCODES.DBF: record count 3 needs 198 bytes, file has 190"},
        {"nameless field", patched(64, std::string(11, '\0')), "PRCODES.DBF: field 2 has no name"},
        {"zero-length field", patched(96 + 16, std::string(1, '\0')),
         "PRCODES.DBF: field PR_SETUP has length 0"},
        {"no fields", patched(8, std::string("\x21\x00", 2)).replace(32, 1, "\x0D"),
         "PRCODES.DBF: the table has no fields"},
    };
    for (const Case& c : cases) {
        const DbfReadResult read = parse_dbf(c.bytes, "PRCODES.DBF");
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

TEST(DbfTable, FileErrors) {
    TempDir dir;
    EXPECT_EQ(read_dbf(dir / "PRCODES.DBF").error, "PRCODES.DBF: file not found");
    testing_support::write_file(dir / "PRCODES.DBF", "");
    EXPECT_EQ(read_dbf(dir / "PRCODES.DBF").error, "PRCODES.DBF: the file is empty");
    std::filesystem::create_directory(dir / "FOLDER.DBF");
    EXPECT_EQ(read_dbf(dir / "FOLDER.DBF").error, "FOLDER.DBF: is a folder, not a file");
    testing_support::write_file(dir / "PRCODES.DBF", sample_bytes());
    EXPECT_TRUE(read_dbf(dir / "PRCODES.DBF").ok());
}

// Only a regular file is read, and no further than its header says the table
// goes: nothing blocks, nothing reads without end, a huge file costs nothing.
TEST(DbfTable, WhatIsNoTableFileIsRefusedAtOnce) {
    TempDir dir;
    const std::pair<testing_support::NotAFile, const char*> kinds[] = {
        {testing_support::NotAFile::folder, "T.DBF: is a folder, not a file"},
        {testing_support::NotAFile::fifo, "T.DBF: is a FIFO, not a file"},
        {testing_support::NotAFile::endless_device, "T.DBF: is a device, not a file"},
    };
    for (const auto& [kind, error] : kinds) {
        SCOPED_TRACE(testing_support::not_a_file_name(kind));
        const auto path = dir / "T.DBF";
        testing_support::make_not_a_file(path, kind);
        // The timed call comes first and is fatal on failure, so the untimed call below is reached
        // only once reading is known to end.
        ASSERT_TRUE(testing_support::ends_within(std::chrono::seconds(2), [&] { read_dbf(path); }));
        EXPECT_EQ(read_dbf(path).error, error);
        // Frees the name for the next kind. For the link to the device this removes the link, not
        // what it points to.
        std::filesystem::remove(path);
    }

    constexpr std::uintmax_t kGigabyte = 1u << 30;
    const auto big = dir / "BIG.DBF";
    // A good table at the front of a gigabyte: read as the table it is.
    testing_support::write_sparse(big, sample_bytes(), kGigabyte);
    ASSERT_TRUE(testing_support::ends_within(std::chrono::seconds(2), [&] { read_dbf(big); }));
    const DbfReadResult table = read_dbf(big);
    ASSERT_TRUE(table.ok()) << table.error;
    EXPECT_EQ(table.table->records.size(), 2u);
    // Nothing but zeros, and a header that claims a huge table.
    testing_support::write_sparse(big, "", kGigabyte);
    EXPECT_EQ(read_dbf(big).error, "BIG.DBF: not a dBase III table (version byte 0x00)");
    std::string huge = sample_bytes();
    // Three bytes of FF make 16777215 records, or 385876074 bytes with the header. That fits
    // within the gigabyte, so the check against the file's size cannot refuse it and a separate
    // limit on the table's size has to.
    huge[4] = huge[5] = huge[6] = '\xFF';
    testing_support::write_sparse(big, huge, kGigabyte);
    ASSERT_TRUE(testing_support::ends_within(std::chrono::seconds(2), [&] { read_dbf(big); }));
    EXPECT_NE(read_dbf(big).error.find("more than a table of printer models holds"),
              std::string::npos)
        << read_dbf(big).error;
}

// Truncations and random bytes anywhere: the reader either gives a table whose
// every value has its field's width, or an error naming the file.
TEST(DbfTable, SurvivesDamagedInput) {
    const std::string good = sample_bytes();
    // The fixed seed gives the same damaged inputs on every run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    // Accepts either outcome but holds each to its promise. The ASSERT on the record's size guards
    // the loop below, which uses the same subscript for values and fields.
    auto check = [](const std::string& bytes) {
        const DbfReadResult read = parse_dbf(bytes, "F.DBF");
        if (!read.ok()) {
            EXPECT_EQ(read.error.rfind("F.DBF: ", 0), 0u) << read.error;
            return;
        }
        for (const auto& record : read.table->records) {
            ASSERT_EQ(record.size(), read.table->fields.size());
            for (std::size_t f = 0; f < record.size(); ++f) {
                EXPECT_EQ(record[f].size(), static_cast<std::size_t>(read.table->fields[f].length));
            }
        }
    };
    // Cuts at every length from nothing to the whole 199 bytes; at 198 only the end byte is
    // missing, which is still a valid table.
    for (std::size_t n = 0; n <= good.size(); ++n) check(good.substr(0, n));
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < flips; ++i) {
            // Mostly the header and descriptors, where a wrong byte matters most.
            const std::size_t at = rng() % (rng() % 2 ? 130 : bytes.size());
            bytes[at] = static_cast<char>(rng() & 0xFF);
        }
        // A third of the rounds are also cut short, so wrong header values meet missing data. The
        // + 1 lets the full length come up as well.
        if (rng() % 3 == 0) bytes.resize(rng() % (bytes.size() + 1));
        check(bytes);
    }
    for (int round = 0; round < 500; ++round) {
        std::string garbage(rng() % 400, '\0');
        for (char& c : garbage) c = static_cast<char>(rng() & 0xFF);
        // Without the right version byte random data would be refused at the first check, so about
        // half the rounds are given one to reach the later checks. Empty input has no first byte
        // to set.
        if (!garbage.empty() && rng() % 2) garbage[0] = 0x03;
        check(garbage);
    }
}

}  // namespace
}  // namespace platform
