// The one encoder of the emulated PC against the register tables of the DOS,
// BIOS and multiplex services: for given facts, what each call must give back.
#include "pc/emulated_pc.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "pc/fake_machine.h"

namespace {

using pc::Registers;
using Kind = pc::Drive::Kind;

Registers regs(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    Registers r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}

// What a call must leave in the registers; a register not named may be anything.
struct Out {
    std::optional<std::uint8_t> al{};
    std::optional<std::uint16_t> ax{}, bx{}, cx{}, dx{}, es{}, di{};
    std::optional<bool> carry{};
};

template <typename T>
void same(const std::optional<T>& want, T got, const char* reg) {
    if (want) {
        EXPECT_EQ(got, *want) << reg;
    }
}

struct Case {
    const char* what;
    std::function<void(pc::FakeFacts&)> facts;
    std::uint8_t vector;
    Registers in;
    Out out;
};

void check(const Case& c) {
    SCOPED_TRACE(c.what);
    pc::FakeFacts facts;
    facts.drives[3] = {};  // C, fixed
    if (c.facts) c.facts(facts);
    pc::EmulatedPc machine(facts);
    const Registers r = machine.interrupt(c.vector, c.in);
    same(c.out.al, r.al(), "AL");
    same(c.out.ax, r.ax, "AX");
    same(c.out.bx, r.bx, "BX");
    same(c.out.cx, r.cx, "CX");
    same(c.out.dx, r.dx, "DX");
    same(c.out.es, r.es, "ES");
    same(c.out.di, r.di, "DI");
    same(c.out.carry, r.carry, "carry");
}

TEST(EmulatedPc, DosServicesAnswerAsTheirTablesSay) {
    const pc::DiskSpace space{.sectors_per_cluster = 4,
                              .bytes_per_sector = 512,
                              .total_clusters = 65000,
                              .free_clusters = 1234};
    const Case cases[] = {
        // 30h: the major version in AL, the minor in AH.
        {"version 5.0", {}, pc::kDos, regs(0x3000), {.ax = 0x0005}},
        {"version 3.30",
         [](auto& f) { f.dos_major_version = 3, f.dos_minor_version = 30; },
         pc::kDos,
         regs(0x3000),
         {.ax = 0x1E03}},
        // 19h: the current drive in AL, 0 = A.
        {"current drive C", {}, pc::kDos, regs(0x1900), {.al = 2}},
        // 0Eh: the number of drive letters in AL.
        {"letters A to E", {}, pc::kDos, regs(0x0E00, 0, 0, 2), {.al = 5}},
        {"letters A to Z",
         [](auto& f) { f.drive_letters = 26; },
         pc::kDos,
         regs(0x0E00, 0, 0, 2),
         {.al = 26}},
        // 4408h: AX = 1 fixed, 0 removable; BL 0 = default drive, 1 = A.
        {"C fixed", {}, pc::kDos, regs(0x4408, 0), {.ax = 1, .carry = false}},
        {"A removable",
         [](auto& f) { f.drives[1] = {.kind = Kind::Removable}; },
         pc::kDos,
         regs(0x4408, 1),
         {.ax = 0, .carry = false}},
        {"network drive refuses 4408h",
         [](auto& f) { f.drives[4] = {.kind = Kind::Remote}; },
         pc::kDos,
         regs(0x4408, 4),
         {.ax = 0x0001, .carry = true}},
        {"invalid drive", {}, pc::kDos, regs(0x4408, 2), {.ax = 0x000F, .carry = true}},
        // 4409h: bit 11 of DX set for a removable medium, bit 12 for a remote drive.
        {"C attributes", {}, pc::kDos, regs(0x4409, 3), {.dx = 0x0000, .carry = false}},
        {"A attributes",
         [](auto& f) { f.drives[1] = {.kind = Kind::Removable}; },
         pc::kDos,
         regs(0x4409, 1),
         {.dx = 0x0800}},
        {"network attributes",
         [](auto& f) { f.drives[4] = {.kind = Kind::Remote}; },
         pc::kDos,
         regs(0x4409, 4),
         {.dx = 0x1000}},
        // 36h: AX sectors per cluster, BX free clusters, CX bytes per sector, DX
        // total clusters; AX = FFFFh for an invalid drive.
        {"space of C",
         [&](auto& f) { f.drives[3].space = space; },
         pc::kDos,
         regs(0x3600),
         {.ax = 4, .bx = 1234, .cx = 512, .dx = 65000}},
        {"space of invalid B", {}, pc::kDos, regs(0x3600, 0, 0, 2), {.ax = 0xFFFF}},
        {"space nobody can tell",
         [](auto& f) { f.drives[3].space.reset(); },
         pc::kDos,
         regs(0x3600, 0, 0, 3),
         {.ax = 0xFFFF}},
        // 2Bh: CX year, DH month, DL day; AL = 0 accepted, FFh refused.
        {"date accepted", {}, pc::kDos, regs(0x2B00, 0, 2024, 0x021D), {.al = 0}},
        {"date refused", {}, pc::kDos, regs(0x2B00, 0, 2023, 0x021D), {.al = 0xFF}},
        // 2Dh: CH hours, CL minutes, DH seconds, DL hundredths.
        {"time accepted", {}, pc::kDos, regs(0x2D00, 0, 0x172D, 0x0700), {.al = 0}},
        {"time refused", {}, pc::kDos, regs(0x2D00, 0, 0x1800, 0), {.al = 0xFF}},
        // 47h on an invalid drive: refused, invalid drive.
        {"folder of invalid B", {}, pc::kDos, regs(0x4700, 0, 0, 2), {.ax = 0x000F, .carry = true}},
    };
    for (const auto& c : cases) check(c);
}

TEST(EmulatedPc, MultiplexAnswersForAppendAndKeyb) {
    const auto with_append = [](pc::FakeFacts& f) {
        f.append_installed = true;
        f.append = "C:\\DOS";
    };
    const auto with_keyb = [](pc::FakeFacts& f) {
        f.keyb_installed = true;
        f.keyb_code = "SF";
    };
    const Case cases[] = {
        // B700h: AL = FFh installed, 00h not.
        {"no APPEND", {}, pc::kMultiplex, regs(0xB700), {.al = 0x00}},
        {"APPEND", with_append, pc::kMultiplex, regs(0xB700), {.al = 0xFF}},
        // B704h: the path at ES:DI.
        {"APPEND path",
         with_append,
         pc::kMultiplex,
         regs(0xB704),
         {.es = pc::EmulatedPc::kAppendSegment, .di = 0}},
        {"no APPEND path", {}, pc::kMultiplex, regs(0xB704), {.ax = 0xB704}},
        // AD80h: AL = FFh with KEYB, its block at DX:DI; without it AL stays.
        {"KEYB",
         with_keyb,
         pc::kMultiplex,
         regs(0xAD80),
         {.al = 0xFF, .dx = pc::EmulatedPc::kKeybSegment, .di = 0}},
        {"no KEYB", {}, pc::kMultiplex, regs(0xAD80), {.ax = 0xAD80}},
    };
    for (const auto& c : cases) check(c);

    // What the pointers point to.
    pc::FakeFacts facts;
    with_append(facts);
    with_keyb(facts);
    pc::EmulatedPc machine(facts);
    const Registers a = machine.interrupt(pc::kMultiplex, regs(0xB704));
    EXPECT_EQ(machine.peek_text(a.es, a.di, 64), "C:\\DOS");
    const Registers k = machine.interrupt(pc::kMultiplex, regs(0xAD80));
    EXPECT_EQ(machine.peek(k.dx, static_cast<std::uint16_t>(k.di + 0x16)), 'S');
    EXPECT_EQ(machine.peek(k.dx, static_cast<std::uint16_t>(k.di + 0x17)), 'F');
    // AD82h: BL = 00h US, FFh the national layout.
    machine.interrupt(pc::kMultiplex, regs(0xAD82, 0x00));
    machine.interrupt(pc::kMultiplex, regs(0xAD82, 0xFF));
    EXPECT_EQ(facts.keyb_switches, (std::vector<std::uint8_t>{0x00, 0xFF}));
}

TEST(EmulatedPc, TheBiosAreasHoldTheFacts) {
    pc::FakeFacts facts;
    facts.rom_date_text = "01/10/92";
    facts.model = 0xF8;
    facts.rom_window = "(C) BIOS";
    facts.memory = 512;
    facts.tick_count = 0x00123456;
    pc::EmulatedPc machine(facts);
    // F000:FFF5, eight bytes "MM/DD/YY"; F000:FFFE the model byte.
    std::string date;
    for (std::uint16_t i = 0; i < 8; ++i)
        date += static_cast<char>(machine.peek(0xF000, 0xFFF5 + i));
    EXPECT_EQ(date, "01/10/92");
    EXPECT_EQ(machine.peek(0xF000, 0xFFFE), 0xF8);
    // FE00:0000, the window ROMFIND searches, zeros after the texts.
    EXPECT_EQ(machine.peek_text(0xFE00, 0, 8192), "(C) BIOS");
    EXPECT_EQ(machine.peek(0xFE00, 8191), 0);
    // 0040:0013 conventional memory in K; 0040:006C the tick counter's low word.
    EXPECT_EQ(machine.peek_word(0x0040, 0x0013), 512);
    EXPECT_EQ(machine.peek_word(0x0040, 0x006C), 0x3456);
    EXPECT_EQ(machine.peek(0x0040, 0x006E), 0x12);
}

TEST(EmulatedPc, TheFlagsAndTheSpeakerPorts) {
    // Bits 12 to 15: always set on an 8086, always clear on an 80286; an 80386
    // keeps bits 12 to 14 as written.
    for (const auto& [cpu, cleared, set] :
         {std::tuple{pc::Processor::k8086, 0xF000, 0xF000}, std::tuple{pc::Processor::k80286, 0, 0},
          std::tuple{pc::Processor::k80386, 0, 0x7000}}) {
        pc::FakeFacts facts;
        facts.cpu = cpu;
        pc::EmulatedPc machine(facts);
        machine.write_flags(0x0000);
        EXPECT_EQ(machine.read_flags() & 0xF000, cleared);
        machine.write_flags(0xF000);
        EXPECT_EQ(machine.read_flags() & 0xF000, set);
    }
    // B6h to port 43h, the divisor low byte first to port 42h, bits 0 and 1 of
    // port 61h: the speaker takes the divisor; clearing them quiets it.
    pc::FakeFacts facts;
    pc::EmulatedPc machine(facts);
    machine.out(0x43, 0xB6);
    machine.out(0x42, 0xA9);
    machine.out(0x42, 0x04);
    machine.out(0x61, static_cast<std::uint8_t>(machine.in(0x61) | 3));
    machine.out(0x61, static_cast<std::uint8_t>(machine.in(0x61) & ~3));
    EXPECT_EQ(facts.tones, (std::vector<std::uint16_t>{0x04A9, 0}));
}

}  // namespace
