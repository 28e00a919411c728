/*
 * Drives the PRINT routines against a fake spooler, with no scheduler involved. A call goes from
 * the routine through the fake machine's multiplex interrupt to PrintService, which passes it on
 * to the FakeSpooler. The tests set the fake's fields beforehand and read them afterwards, and one
 * also examines the registers and memory of the recorded calls. Reading the count or an entry
 * leaves the queue on hold, so PRINTGO has to follow before printing can go on.
 */
#include "spooler/print_spooler.h"

#include <gtest/gtest.h>

#include "pc/fake_machine.h"
#include "spooler/fake_spooler.h"
#include "spooler/print_service.h"

namespace {

// The service is built on the spooler and the machine is given a pointer to the service, so all
// three live together in the fixture, with the spooler declared before the service.
struct Spooler : ::testing::Test {
    Spooler() { machine.install(spooler::kPrintMultiplexId, &service); }
    spooler::FakeSpooler spooler;
    spooler::PrintService service{spooler};
    pc::FakeMachine machine;
};

TEST_F(Spooler, WithoutItNothingIsThereAndThereIsNoList) {
    spooler.is_installed = false;
    pc::FakeMachine bare;  // no PRINT on its multiplex interrupt at all
    // A service with no spooler behind it and a machine with no service at all must look the same
    // to the caller.
    for (pc::Machine* m : {static_cast<pc::Machine*>(&machine), static_cast<pc::Machine*>(&bare)}) {
        EXPECT_FALSE(spooler::PRINTTHERE(*m));
        EXPECT_FALSE(spooler::PRINTFILES(*m).has_value());
        // Nobody answers: AX comes back as it was sent.
        EXPECT_EQ(spooler::PRINTSEND(*m, "A.PRN"), 0x0101);
    }
    EXPECT_TRUE(spooler.files.empty());
}

TEST_F(Spooler, SubmittingHandsOverThePacketAndGivesTheRefusalCode) {
    spooler.refused["LOCKED.PRN"] = spooler::kDosAccessDenied;
    EXPECT_TRUE(spooler::PRINTTHERE(machine));
    EXPECT_EQ(spooler::PRINTSEND(machine, "LOAN.PRN"), 0);
    EXPECT_EQ(spooler::PRINTSEND(machine, "LOCKED.PRN"), spooler::kDosAccessDenied);
    EXPECT_EQ(spooler.files, std::vector<std::string>{"LOAN.PRN"});
    // The packet: level 0, then a far pointer (offset, segment) to the name.
    const auto sent = machine.calls_of(pc::kMultiplex, 0x0101);
    // The refused file was sent too, so there are two calls, and the last one carries LOCKED.PRN.
    ASSERT_EQ(sent.size(), 2u);
    const auto& r = sent.back();
    EXPECT_EQ(machine.peek(r.ds, r.dx), 0);
    // The level takes byte 0, so the offset is the word at 1 and the segment the word at 3, five
    // bytes in all.
    const std::uint16_t offset = machine.peek_word(r.ds, static_cast<std::uint16_t>(r.dx + 1));
    const std::uint16_t segment = machine.peek_word(r.ds, static_cast<std::uint16_t>(r.dx + 3));
    EXPECT_EQ(machine.peek_text(segment, offset, 64), "LOCKED.PRN");
}

TEST_F(Spooler, AnEmptyQueueGivesAnEmptyList) {
    EXPECT_EQ(spooler::PRINTCOUNT(machine), 0);
    EXPECT_EQ(spooler::PRINTFILE(machine, 1), "");
    const auto files = spooler::PRINTFILES(machine);
    ASSERT_TRUE(files.has_value());
    EXPECT_TRUE(files->empty());
}

TEST_F(Spooler, ReadingTheQueueHoldsItUntilPrintGo) {
    for (const char* f : {"A.PRN", "B.PRN", "C.WK1"}) ASSERT_EQ(spooler::PRINTSEND(machine, f), 0);
    spooler.error_count = 1;
    EXPECT_EQ(spooler::PRINTCOUNT(machine), 3);
    EXPECT_TRUE(spooler.held);
    EXPECT_FALSE(spooler.print_one());              // held: printing stops
    EXPECT_EQ(spooler::PRINTFILE(machine, 1), "A.PRN");  // the file printing now
    EXPECT_EQ(spooler::PRINTFILE(machine, 3), "C.WK1");
    // Entries count from 1, so with three files both 0 and 4 lie outside and give an empty name.
    EXPECT_EQ(spooler::PRINTFILE(machine, 0), "");
    EXPECT_EQ(spooler::PRINTFILE(machine, 4), "");
    EXPECT_EQ(spooler::PRINTERRS(machine), 1);
    spooler::PRINTGO(machine);
    EXPECT_FALSE(spooler.held);

    EXPECT_EQ(spooler::PRINTFILES(machine), (std::vector<std::string>{"A.PRN", "B.PRN", "C.WK1"}));
    // After the list the spooler goes on printing.
    EXPECT_FALSE(spooler.held);
    EXPECT_TRUE(spooler.print_one());
    EXPECT_EQ(spooler::PRINTFILES(machine), (std::vector<std::string>{"B.PRN", "C.WK1"}));
}

TEST_F(Spooler, RemovingByWildcardHoldingAndCancellingAll) {
    for (const char* f : {"A.PRN", "B.PRN", "C.WK1"}) ASSERT_EQ(spooler::PRINTSEND(machine, f), 0);
    EXPECT_EQ(spooler::PRINTDEL(machine, "*.PRN"), 0);
    EXPECT_EQ(spooler.files, std::vector<std::string>{"C.WK1"});
    // The first call took both matching files; a pattern that matches nothing is reported as an
    // error, not as 0.
    EXPECT_EQ(spooler::PRINTDEL(machine, "*.PRN"), spooler::kDosFileNotFound);
    spooler::PRINTHOLD(machine);
    EXPECT_TRUE(spooler.held);
    spooler::PRINTGO(machine);
    spooler::PRINTKILL(machine);
    EXPECT_EQ(spooler::PRINTCOUNT(machine), 0);
    spooler::PRINTGO(machine);
}

TEST_F(Spooler, AQueueEntryHoldsSixtyThreeCharacters) {
    const std::string longer(80, 'X');
    spooler.files = {longer, "B.PRN"};
    EXPECT_EQ(spooler::PRINTFILE(machine, 1), std::string(63, 'X'));
    // Cutting the long name must not shift the entry after it.
    EXPECT_EQ(spooler::PRINTFILE(machine, 2), "B.PRN");
    spooler::PRINTGO(machine);
}

}  // namespace
