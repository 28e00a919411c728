/*
 * Checks the writing and reading of memory files against bytes laid out by hand. An entry is a
 * 32-byte header followed by its value, and a single 0x1A ends the file. encode_mem and
 * write_prntr_mem are compared with exact bytes, while parse_mem gets whole, cut, altered and
 * inconsistent input and must keep the entries before the first bad one. Results keep three things
 * apart: `found` for a file that was read, `error` for one that was refused, and `problem` for
 * contents that stop early.
 */
#include "platform/mem_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "dbf_fixture.h"
#include "support/time_limit.h"

namespace platform {
namespace {

using testing_support::TempDir;

using namespace std::string_literals;

// One entry header as laid out byte by byte: name and zero in 0-10, type at 11,
// the 16-bit length at 16-17, zeros elsewhere.
std::string header(const std::string& name, unsigned char type, unsigned length) {
    // The zero after the name comes from this fill, so it is there for names of up to 10 bytes;
    // the next field starts at byte 11.
    std::string h(32, '\0');
    h.replace(0, name.size(), name);
    h[11] = static_cast<char>(type);
    // The low byte goes first: a length of 301 is stored as 0x2D, 0x01.
    h[16] = static_cast<char>(length & 0xFF);
    h[17] = static_cast<char>(length >> 8);
    return h;
}

std::string le_double(double value) {
    // Shifting the bits instead of copying memory gives the same bytes on any host. 8.25 is
    // 0x4020800000000000, so five zeros come out first, then 0x80, 0x20, 0x40.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::string out;
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return out;
}

TEST(MemFile, PrinterChoiceBytesExact) {
    TempDir dir;
    const std::string start = "\x1B(s16.66H   ";  // escape bytes and trailing blanks
    // The literal is split because "\x1BE" would be read as one longer hex escape that swallows
    // the E.
    const std::string end =
        "\x1B"
        "E ";
    std::string error;
    ASSERT_TRUE(write_prntr_mem(dir / "PRNTR.MEM", start, end, &error)) << error;
    // The stored length counts the closing zero: 12 bytes of start give 0x0D, 3 bytes of end give
    // 0x04. The s suffix keeps the zeros inside the literals, which would otherwise cut the string
    // at the first one.
    const std::string expected =
        "PRCODE1S\0\0\0\xC3\0\0\0\0\x0D\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s + start + "\0"s +
        "PRCODE1R\0\0\0\xC3\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s + end + "\0"s + "\x1A"s;
    EXPECT_EQ(testing_support::read_file(dir / "PRNTR.MEM"), expected);

    const MemReadResult read = read_mem(dir / "PRNTR.MEM");
    EXPECT_TRUE(read.found);
    EXPECT_EQ(read.problem, "");
    ASSERT_EQ(read.entries.size(), 2u);
    ASSERT_NE(read.find("PRCODE1S"), nullptr);
    EXPECT_EQ(read.find("PRCODE1S")->text, start);
    EXPECT_EQ(read.find("PRCODE1R")->text, end);
    EXPECT_EQ(read.find("PRCODE1X"), nullptr);
}

TEST(MemFile, LongAndEmptyValues) {
    // A 300-byte value needs both length bytes; an empty one is just the zero.
    const std::string wide(300, '\x1B');
    std::string error;
    // The lower-case name is deliberate: the expected bytes have it in capitals. The lengths
    // become 300 + 1 = 301 and 0 + 1 = 1.
    const std::string bytes = encode_mem({{"prcode1s", wide}, {"PRCODE1R", ""}}, &error);
    EXPECT_EQ(bytes,
              header("PRCODE1S", 195, 301) + wide + "\0"s + header("PRCODE1R", 195, 1) + "\0\x1A"s);
    const MemReadResult read = parse_mem(bytes);
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].text, wide);
    EXPECT_EQ(read.entries[1].text, "");
}

TEST(MemFile, RefusesWhatCannotBeStored) {
    std::string error;
    // A refusal is an empty result plus a message. The message is cleared before each further
    // case, so that an old one cannot pass for a new one.
    EXPECT_EQ(encode_mem({{"", "x"}}, &error), "");
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(encode_mem({{"ELEVENCHARS", "x"}}, &error), "");
    EXPECT_FALSE(error.empty());
    error.clear();
    // With its zero this value takes 65,536 bytes, one more than 16 bits can hold; the 65,534
    // bytes tried next come to exactly 65,535 and must be accepted.
    EXPECT_EQ(encode_mem({{"BIG", std::string(65535, 'x')}}, &error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_NE(encode_mem({{"BIG", std::string(65534, 'x')}}, &error), "");

    TempDir dir;
    testing_support::write_file(dir / "plain", "x");
    error.clear();
    // A path below a regular file cannot be created by anyone, root included, so the write fails
    // on every machine.
    EXPECT_FALSE(write_prntr_mem(dir / "plain" / "PRNTR.MEM", "a", "b", &error));
    EXPECT_FALSE(error.empty());
}

TEST(MemFile, ReadsEveryValueType) {
    // The type decides how many bytes follow. RATE has 0x020A in the length field, 522 if taken as
    // a length, yet eight bytes of number follow, and the later entries are found only if the
    // reader steps by eight. PLAIN has a bare 'C' as its type and must read as text just like 195.
    const std::string bytes =
        header("RATE", 206, 0x020A) + le_double(8.25) + header("FIRST_DTE", 196, 8) +
        le_double(2448623.0) + header("DROPIN", 204, 1) + "\x01"s + header("OFF", 204, 1) + "\0"s +
        header("NOTE", 195, 3) + "ab\0"s + header("PLAIN", 'C', 2) + "z\0"s + "\x1A"s;
    const MemReadResult read = parse_mem(bytes);
    EXPECT_EQ(read.problem, "");
    ASSERT_EQ(read.entries.size(), 6u);
    EXPECT_EQ(read.entries[0].type, MemType::numeric);
    EXPECT_EQ(read.entries[0].number, 8.25);
    EXPECT_EQ(read.entries[1].type, MemType::date);
    EXPECT_EQ(read.entries[1].number, 2448623.0);
    EXPECT_EQ(read.entries[2].type, MemType::logical);
    EXPECT_TRUE(read.entries[2].logical);
    EXPECT_FALSE(read.entries[3].logical);
    EXPECT_EQ(read.entries[4].text, "ab");
    EXPECT_EQ(read.entries[5].type, MemType::character);
    EXPECT_EQ(read.entries[5].text, "z");
}

// Cut anywhere, the file still gives every entry that is whole, and says why it stopped.
TEST(MemFile, TruncatedFileKeepsTheWholeEntries) {
    const std::string full = encode_mem({{"PRCODE1S", "\x0F  "}, {"PRCODE1R", "\x1B@"}}, nullptr);
    const std::size_t first_end = 32 + 4;  // header, 3 bytes and the zero
    const std::size_t second_end = first_end + 32 + 3;
    ASSERT_EQ(full.size(), second_end + 1);
    // The entries end at bytes 36 and 71, and the full file has 72. At n = 71 both entries are
    // whole, but the missing end mark must still be reported.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const MemReadResult read = parse_mem(full.substr(0, n));
        const std::size_t whole = n >= second_end ? 2 : n >= first_end ? 1 : 0;
        ASSERT_EQ(read.entries.size(), whole) << n;
        EXPECT_FALSE(read.problem.empty()) << n;
        if (whole >= 1) {
            EXPECT_EQ(read.entries[0].text, "\x0F  ");
        }
        if (whole == 2) {
            EXPECT_EQ(read.entries[1].text, "\x1B@");
        }
    }
}

TEST(MemFile, SurvivesRandomBytes) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    const std::string good = encode_mem({{"PRCODE1S", "\x0F"}, {"PRCODE1R", "\x1B@"}}, nullptr);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        for (int i = 0; i < 3; ++i) bytes[rng() % bytes.size()] = static_cast<char>(rng() & 0xFF);
        const MemReadResult read = parse_mem(bytes);
        // The bytes are overwritten in place, so the size stays at 70. An entry takes at least 33
        // bytes, a header and one byte of value, so a third can appear only if the reader runs
        // past the end.
        EXPECT_LE(read.entries.size(), 2u);
        for (const MemEntry& entry : read.entries) {
            EXPECT_FALSE(entry.name.empty());
            EXPECT_LE(entry.name.size(), 10u);
        }
    }
}

TEST(MemFile, InconsistentEntryStopsTheReading) {
    const std::string first = header("PRCODE1S", 195, 2) + "a\0"s;
    // Each second entry breaks one rule and follows a good first one, so the test shows both that
    // reading stops there and that the first entry is kept.
    const std::pair<const char*, std::string> cases[] = {
        {"unknown type", header("PRCODE1R", 'X', 2) + "b\0\x1A"s},
        {"no terminating zero", header("PRCODE1R", 195, 2) + "bc\x1A"s},
        {"zero length", header("PRCODE1R", 195, 0) + "\x1A"s},
        {"no name", header("", 195, 2) + "b\0\x1A"s},
        {"name without its zero",
         std::string(11, 'N') + header("", 195, 2).substr(11) + "b\0\x1A"s},
        {"length beyond the file", header("PRCODE1R", 195, 900) + "b\0\x1A"s},
    };
    for (const auto& [what, second] : cases) {
        const MemReadResult read = parse_mem(first + second);
        ASSERT_EQ(read.entries.size(), 1u) << what;
        EXPECT_EQ(read.entries[0].text, "a") << what;
        EXPECT_FALSE(read.problem.empty()) << what;
    }
}

TEST(MemFile, MissingFile) {
    TempDir dir;
    const MemReadResult read = read_mem(dir / "PRNTR.MEM");
    EXPECT_FALSE(read.found);
    EXPECT_TRUE(read.entries.empty());
    // A file that is not there is an ordinary case: found is false, but there is no error to show.
    EXPECT_TRUE(read.error.empty()) << read.error;
}

// Something of that name that is no memory file is not read, and says why.
TEST(MemFile, WhatIsNoMemoryFileIsRefusedAtOnce) {
    TempDir dir;
    const auto path = dir / "PRNTR.MEM";
    const std::pair<testing_support::NotAFile, const char*> kinds[] = {
        {testing_support::NotAFile::folder, "is a folder, not a file"},
        {testing_support::NotAFile::fifo, "is a FIFO, not a file"},
        {testing_support::NotAFile::endless_device, "is a device, not a file"},
    };
    for (const auto& [kind, error] : kinds) {
        SCOPED_TRACE(testing_support::not_a_file_name(kind));
        testing_support::make_not_a_file(path, kind);
        // The first read runs under a time limit, since reading a FIFO without a writer can block
        // and an endless device has no end. A mistake then fails the test instead of hanging it.
        ASSERT_TRUE(testing_support::ends_within(std::chrono::seconds(2), [&] { read_mem(path); }));
        const MemReadResult read = read_mem(path);
        EXPECT_FALSE(read.found);
        EXPECT_EQ(read.error, error);
        std::filesystem::remove(path);
    }
    // The file starts like a good entry, and the zeros of the hole even supply its closing zero,
    // so the size of 1 GiB is what gets it refused. Being sparse, it takes hardly any disk space.
    testing_support::write_sparse(path, header("PRCODE1S", 195, 2) + "x", 1u << 30);
    const MemReadResult big = read_mem(path);
    EXPECT_FALSE(big.found);
    EXPECT_NE(big.error.find("too large for a memory file"), std::string::npos) << big.error;
}

}  // namespace
}  // namespace platform
