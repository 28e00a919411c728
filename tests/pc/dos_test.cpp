/*
 * Checks the DOS helpers from two sides: the value they return and the registers they hand to
 * interrupt kDos. A test sets facts on a FakeMachine, calls a helper, then looks up the recorded
 * calls with calls_of, whose second argument carries the service number in its high byte. The
 * machine keeps its state between calls, so later expectations in a test rest on the earlier ones.
 * STOD takes no machine, as it only turns text into a date.
 */
#include "pc/dos.h"

#include <gtest/gtest.h>

#include "pc/fake_machine.h"
#include "support/dates.h"

namespace {

using pc::DiskSpace;
using pc::FakeMachine;
using Kind = pc::Drive::Kind;
using pc::kDos;
using testing_support::ymd;
using values::Date;

// The text is right-aligned in five places with a two-digit minor version, and the value is major
// + minor / 100. Minor 5 therefore means .05: 10 and 5 give "10.05", while 3 and 30 give " 3.30"
// and 3.3.
TEST(DosVersion, FiveCharactersAndAValue) {
    struct Case {
        std::uint8_t major, minor;
        const char* text;
        double value;
    };
    for (const Case& c : {Case{5, 0, " 5.00", 5.0}, Case{3, 30, " 3.30", 3.3},
                          Case{6, 22, " 6.22", 6.22}, Case{10, 5, "10.05", 10.05}}) {
        FakeMachine pc;
        pc.dos_major_version = c.major;
        pc.dos_minor_version = c.minor;
        EXPECT_EQ(pc::DOSMAJOR(pc), c.major);
        EXPECT_EQ(pc::DOSMINOR(pc), c.minor);
        EXPECT_EQ(pc::DOSVERSION(pc), c.text);
        EXPECT_DOUBLE_EQ(pc::DOSVALUE(pc), c.value);
    }
}

// Service 0Eh tells the number of letters only while selecting a drive, so LASTDISK must pass the
// current one to leave it unchanged. The result counts from 0 = A: five letters give 4.
TEST(DosDrives, LastDiskSelectsTheCurrentDriveAndCountsTheLetters) {
    FakeMachine pc;  // A to E, C current
    EXPECT_EQ(pc::LASTDISK(pc), 4);
    const auto selects = pc.calls_of(kDos, 0x0E00);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].dl(), 2);  // C stays current
    EXPECT_EQ(pc::CURDRIVE(pc), 2);
    pc.drive_letters = 26;
    EXPECT_EQ(pc::LASTDISK(pc), 25);
}

TEST(DosDrives, SetDriveChangesToAnExistingDriveOnly) {
    FakeMachine pc;
    // The drives table counts from 1 = A, while SETDRIVE and CURDRIVE count from 0 = A, so this
    // entry is the drive selected on the next line.
    pc.drives[1] = {};
    pc::SETDRIVE(pc, 0);
    EXPECT_EQ(pc::CURDRIVE(pc), 0);
    pc::SETDRIVE(pc, 7);  // H: no such drive
    EXPECT_EQ(pc::CURDRIVE(pc), 0);
    // The request did go to DOS; a refusal shows only in the current drive staying as it was.
    EXPECT_EQ(pc.calls_of(kDos, 0x0E00).back().dl(), 7);
}

TEST(DosDrives, FixedRemovableRefusedAndInvalid) {
    FakeMachine pc;
    pc.drives[1] = {.kind = Kind::Removable};  // A: a floppy
    pc.drives[4] = {.kind = Kind::Remote};     // D: a network drive
    EXPECT_TRUE(pc::DISKFIXED(pc));            // the default drive, C
    EXPECT_EQ(pc.calls_of(kDos, 0x4408).back().bl(), 0);
    EXPECT_TRUE(pc::DISKFIXED(pc, 3));
    EXPECT_FALSE(pc::DISKFIXED(pc, 1));
    // Both this drive and E are refused with carry set, so carry alone cannot decide: AX = 1
    // counts as fixed, AX = 0Fh as no drive.
    EXPECT_TRUE(pc::DISKFIXED(pc, 4));   // refused: no removable medium
    EXPECT_FALSE(pc::DISKFIXED(pc, 5));  // E: invalid
}

TEST(DosDrives, NoOpenIsBitElevenClear) {
    FakeMachine pc;
    pc.drives[1] = {.kind = Kind::Removable};
    pc.drives[4] = {.kind = Kind::Remote};  // bit 12, not bit 11
    EXPECT_FALSE(pc::DISKNOOPEN(pc, 1));
    EXPECT_TRUE(pc::DISKNOOPEN(pc, 4));
    EXPECT_TRUE(pc::DISKNOOPEN(pc));
    EXPECT_EQ(pc.calls_of(kDos, 0x4409).back().bl(), 0);
}

TEST(DosDrives, TotalKeepsTheClusterSizeToSixteenBits) {
    FakeMachine pc;
    pc.drives[3].space =
        DiskSpace{.sectors_per_cluster = 4, .bytes_per_sector = 512, .total_clusters = 65000};
    // Only the cluster size is cut to 16 bits, not the product: 4 × 512 = 2048 fits, and the total
    // of 133120000 comes out whole.
    EXPECT_EQ(pc::DISKTOTAL(pc), 4ul * 512 * 65000);
    EXPECT_EQ(pc.calls_of(kDos, 0x3600).back().dl(), 0);
    // 128 sectors of 512 bytes: 65536, which 16 bits keep as 0.
    pc.drives[3].space =
        DiskSpace{.sectors_per_cluster = 128, .bytes_per_sector = 512, .total_clusters = 1000};
    EXPECT_EQ(pc::DISKTOTAL(pc, 3), 0ul);
    // 96 × 1024 = 98304, kept as 32768.
    pc.drives[3].space =
        DiskSpace{.sectors_per_cluster = 96, .bytes_per_sector = 1024, .total_clusters = 65535};
    EXPECT_EQ(pc::DISKTOTAL(pc, 3), 32768ul * 65535);
    // DOS marks an invalid drive with AX = FFFFh, which must not be multiplied as if it were a
    // sector count.
    EXPECT_EQ(pc::DISKTOTAL(pc, 2), 0ul);  // B: invalid
}

// An empty date is the refusal. The length alone is not enough: "2023-1-1" has eight characters,
// and 30 February 1900, month 13 and year 0 have eight digits.
TEST(DosDates, StodReadsYearMonthDayAndRefusesOtherTexts) {
    EXPECT_EQ(pc::STOD("19000101"), ymd(1900, 1, 1));
    EXPECT_EQ(pc::STOD("20240229"), ymd(2024, 2, 29));
    for (const char* bad :
         {"", "1900010", "190001011", "19000230", "2023-1-1", "19001301", "00000101", "        "}) {
        EXPECT_TRUE(pc::STOD(bad).empty()) << bad;
    }
}

TEST(DosDates, SetDateGoesInTheRegistersAndIsRefusedWhenEmpty) {
    FakeMachine pc;
    EXPECT_TRUE(pc::SETDATE(pc, ymd(2024, 2, 29)));
    const auto call = pc.calls_of(kDos, 0x2B00).back();
    EXPECT_EQ(call.cx, 2024);
    EXPECT_EQ(call.dh(), 2);
    EXPECT_EQ(call.dl(), 29);
    EXPECT_FALSE(pc::SETDATE(pc, Date{}));
    // Only the accepted date was recorded.
    EXPECT_EQ(pc.dates_set, std::vector<Date>{ymd(2024, 2, 29)});
}

TEST(DosDates, SetTimeReadsThreePairsOfDigits) {
    using TimeSet = pc::TimeOfDay;
    FakeMachine pc;
    EXPECT_TRUE(pc::SETTIME(pc, "13:45:07"));
    EXPECT_TRUE(pc::SETTIME(pc, "23.59.59"));     // any separators
    EXPECT_TRUE(pc::SETTIME(pc, "00x00y00 pm"));  // what follows is not read
    EXPECT_EQ(pc.times_set, (std::vector<TimeSet>{{13, 45, 7, 0}, {23, 59, 59, 0}, {0, 0, 0, 0}}));
    // The first call is the one for 13:45:07; the text has no hundredths, so DL is 0.
    const auto call = pc.calls_of(kDos, 0x2D00).front();
    EXPECT_EQ(call.ch(), 13);
    EXPECT_EQ(call.cl(), 45);
    EXPECT_EQ(call.dh(), 7);
    EXPECT_EQ(call.dl(), 0);
    // DOS refuses these.
    EXPECT_FALSE(pc::SETTIME(pc, "24:00:00"));
    EXPECT_FALSE(pc::SETTIME(pc, "12:60:00"));
    // Five calls: three accepted and two refused by DOS, since SETTIME leaves the range check to
    // it.
    EXPECT_EQ(pc.calls_of(kDos, 0x2D00).size(), 5u);
    // These never reach DOS: no time in them.
    for (const char* bad : {"", "12:30", "1:30:00", "ab:cd:ef", "12:3 :00"})
        EXPECT_FALSE(pc::SETTIME(pc, bad)) << bad;
    EXPECT_EQ(pc.calls_of(kDos, 0x2D00).size(), 5u);
    EXPECT_EQ(pc.times_set.size(), 3u);
}

TEST(DosFolders, CurrentFolderWithoutDriveOrLeadingBackslash) {
    FakeMachine pc;
    EXPECT_EQ(pc::CURDIR(pc), "");
    pc.current_dir = "DOS";
    EXPECT_EQ(pc::CURDIR(pc), "DOS");
    pc.current_dir = "LOANS\\1992";
    EXPECT_EQ(pc::CURDIR(pc), "LOANS\\1992");
    // A shorter folder after a longer one: the closing zero counts.
    pc.current_dir = "A";
    EXPECT_EQ(pc::CURDIR(pc), "A");
    // DL = 0 asks for the default drive.
    EXPECT_EQ(pc.calls_of(kDos, 0x4700).back().dl(), 0);
}

}  // namespace
