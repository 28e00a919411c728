#include "pc/bios.h"

#include <gtest/gtest.h>

#include "pc/fake_machine.h"

namespace {

using pc::FakeMachine;
using pc::Processor;
using values::Date;

TEST(BiosProcessor, TheFlagsTestTellsTheThreeKinds) {
    struct Case {
        Processor processor;
        int type;
        const char* name;
    };
    for (const Case& c : {Case{Processor::k8086, 86, "8086"}, Case{Processor::k80286, 286, "80286"},
                          Case{Processor::k80386, 386, "80386"}}) {
        FakeMachine pc;
        pc.cpu = c.processor;
        pc.write_flags(0x0202);
        EXPECT_EQ(pc::CPUTYPE(pc), c.type);
        EXPECT_EQ(pc::CPUNAME(pc), c.name);
        // The flags are put back as they were.
        EXPECT_EQ(pc.read_flags(), pc::flags_read_back(c.processor, 0x0202));
    }
}

TEST(BiosRom, DateFromTheRomTextWithItsCentury) {
    const std::pair<const char*, Date> cases[] = {
        {"01/10/92", *Date::from_ymd(1992, 1, 10)},
        {"12/31/80", *Date::from_ymd(1980, 12, 31)},
        {"03/14/23", *Date::from_ymd(2023, 3, 14)},  // not 1923
        {"06/30/00", *Date::from_ymd(2000, 6, 30)},
        {"02/30/92", Date{}},
        {"        ", Date{}},
        {"1/10/92 ", Date{}},
    };
    for (const auto& [text, date] : cases) {
        FakeMachine pc;
        pc.rom_date_text = text;
        EXPECT_EQ(pc::ROMDATE(pc), date) << text;
    }
}

TEST(BiosRom, ModelByteAndTextsInTheWindow) {
    FakeMachine pc;
    pc.model = 0xF8;
    EXPECT_EQ(pc::MODELBYTE(pc), 0xF8);
    pc.rom_window = std::string("(C) Copyright ") + '\0' + "AAAB COMPAQ";
    pc.rom_window.resize(8191);
    pc.rom_window += 'Z';  // F000:FFFF, the window's last byte
    EXPECT_TRUE(pc::ROMFIND(pc, "Copyright"));
    EXPECT_TRUE(pc::ROMFIND(pc, "AAB"));  // after a partial match at the first A
    EXPECT_TRUE(pc::ROMFIND(pc, "COMPAQ"));
    // The window's end holds the ROM date and the model byte.
    EXPECT_TRUE(pc::ROMFIND(pc, "01/10/92"));
    EXPECT_TRUE(pc::ROMFIND(pc, "\xF8Z"));
    EXPECT_FALSE(pc::ROMFIND(pc, "\xF8Z?"));  // would run past the window
    EXPECT_FALSE(pc::ROMFIND(pc, "IBM"));
    EXPECT_FALSE(pc::ROMFIND(pc, "Copyright AAAB"));  // the zero between
    EXPECT_FALSE(pc::ROMFIND(pc, ""));
}

TEST(BiosTicks, DelayWaitsTheTicksAsASignedDifference) {
    FakeMachine pc;
    pc::DELAY(pc, 0);
    pc::DELAY(pc, -5);
    EXPECT_EQ(pc.paused.count(), 0);

    pc::DELAY(pc, 18);  // about a second
    EXPECT_EQ(pc.tick_count, 18u);
    EXPECT_GE(pc.paused.count(), 950);
    EXPECT_LE(pc.paused.count(), 1100);

    // Across the low word's wrap: from FFFEh to 0002h is four ticks.
    pc.tick_count = 0x0001FFFE;
    pc.paused = {};
    pc::DELAY(pc, 4);
    EXPECT_EQ(pc.tick_count, 0x00020002u);
    EXPECT_LE(pc.paused.count(), 4 * 55 + 55);
}

TEST(BiosSpeaker, ToneProgramsTheTimerAndKeepsThePortsOtherBits) {
    using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;
    FakeMachine pc;
    pc.set_port61(0x3C);
    pc::SOUNDON(pc, 19);
    EXPECT_TRUE(pc.port_writes.empty());
    EXPECT_FALSE(pc.speaker().sounding());

    pc::SOUNDON(pc, 440);  // 1193180 / 440 = 2711 = 0A97h
    EXPECT_EQ(pc.port_writes, (Writes{{0x43, 0xB6}, {0x42, 0x97}, {0x42, 0x0A}, {0x61, 0x3F}}));
    EXPECT_TRUE(pc.speaker().sounding());
    EXPECT_EQ(pc.speaker().divisor(), 2711);

    pc.port_writes.clear();
    pc::SOUNDOFF(pc);
    EXPECT_EQ(pc.port_writes, (Writes{{0x61, 0x3C}}));
    EXPECT_FALSE(pc.speaker().sounding());

    pc::SOUNDON(pc, 20);  // the lowest pitch there is
    EXPECT_EQ(pc.speaker().divisor(), 59659);
}

}  // namespace
