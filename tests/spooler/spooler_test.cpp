/*
 * Checks how DOS file patterns match names, and how the fake spooler answers as files are queued,
 * held, printed and removed. The pattern cases stand alone, while the spooler steps share one
 * FakeSpooler, so each expectation rests on the steps before it.
 */
#include "spooler/spooler.h"

#include <gtest/gtest.h>

#include "spooler/fake_spooler.h"

namespace {

using spooler::dos_name_matches;

TEST(DosNames, WildcardsMatchTheNameAndTheExtensionApart) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Question marks at the end of a part may match nothing, text after a star in the same part is
    // ignored (REP*T takes REPXYZ), and a folder before the name does not count.
    const Case cases[] = {
        {"REPORT.PRN", "REPORT.PRN", true},
        {"report.prn", "REPORT.PRN", true},
        {"*.PRN", "LOAN.PRN", true},
        {"*.PRN", "LOAN.WK1", false},
        {"*.*", "LOAN.WK1", true},
        {"*.*", "LOAN", true},
        {"*", "LOAN", true},
        {"*", "LOAN.PRN", false},
        {"L?AN.PRN", "LOAN.PRN", true},
        {"L?AN.PRN", "LAN.PRN", false},
        {"LOAN??.PRN", "LOAN.PRN", true},
        {"LOAN??.PRN", "LOAN123.PRN", false},
        {"R*.P*", "REPORT.PRN", true},
        {"REP*T.PRN", "REPXYZ.PRN", true},
        {"LOAN.PRN", "/tmp/x/LOAN.PRN", true},
        {"A.B.C", "A.B.C", true},
        {"LOAN.PRN", "LOAN.PRNX", false},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dos_name_matches(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(FakeSpooler, QueuesRefusesPrintsInOrderAndHolds) {
    spooler::FakeSpooler s;
    s.refused["LOCKED.PRN"] = spooler::kDosAccessDenied;
    EXPECT_EQ(s.submit("A.PRN"), spooler::kDosOk);
    EXPECT_EQ(s.submit("LOCKED.PRN"), spooler::kDosAccessDenied);
    EXPECT_EQ(s.submit("B.WK1"), spooler::kDosOk);
    EXPECT_EQ(s.queue(), (std::vector<std::string>{"A.PRN", "B.WK1"}));
    s.hold();
    EXPECT_FALSE(s.print_one());
    s.release();
    EXPECT_TRUE(s.print_one());
    EXPECT_EQ(s.printed, std::vector<std::string>{"A.PRN"});
    // A.PRN left the queue when it was printed and LOCKED.PRN never joined it, so no .PRN file is
    // left to remove.
    EXPECT_EQ(s.remove("*.PRN"), spooler::kDosFileNotFound);
    EXPECT_EQ(s.remove("*.WK1"), spooler::kDosOk);
    EXPECT_TRUE(s.queue().empty());
}

}  // namespace
