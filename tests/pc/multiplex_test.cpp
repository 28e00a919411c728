/*
 * Runs the APPEND and KEYB calls against a fake machine, with each program first absent and then
 * installed.
 */
#include "pc/multiplex.h"

#include <gtest/gtest.h>

#include "pc/fake_machine.h"

namespace {

using pc::FakeMachine;

TEST(Append, InstalledOrNotAndItsPath) {
    FakeMachine pc;
    EXPECT_FALSE(pc::APPENDTHER(pc));
    pc.append_installed = true;
    pc.append = "C:\\DOS;C:\\UTIL";
    EXPECT_TRUE(pc::APPENDTHER(pc));
    EXPECT_EQ(pc::APPENDPATH(pc), "C:\\DOS;C:\\UTIL");
}

TEST(Keyb, CodeWhenInstalledAndTheLayoutSwitches) {
    FakeMachine pc;
    EXPECT_EQ(pc::KEYBCODE(pc), "");
    pc::KEYBUS(pc);  // nobody answers
    EXPECT_TRUE(pc.keyb_switches.empty());

    pc.keyb_installed = true;
    pc.keyb_code = "UK";
    EXPECT_EQ(pc::KEYBCODE(pc), "UK");
    pc::KEYBUS(pc);
    pc::KEYBNATION(pc);
    // KEYBUS records 0x00 and KEYBNATION 0xFF, in call order; the KEYBUS made before installation
    // adds no third entry.
    EXPECT_EQ(pc.keyb_switches, (std::vector<std::uint8_t>{0x00, 0xFF}));
}

}  // namespace
