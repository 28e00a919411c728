// The terminal's input split into keys and mouse reports, over a scripted
// terminal whose clock moves only when the reader waits: so the reads can be
// counted and the ESC timing checked to the millisecond.
#include "terminal/input_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <deque>
#include <string>
#include <vector>

#include "screen/keys.h"

namespace {

namespace key = screen::key;
using screen::MouseEvent;
using terminal::InputReader;
using terminal::TerminalInput;
using Kind = TerminalInput::Kind;

constexpr int kEscDelay = 25, kMouseRest = 50;

// What the terminal sends: chunks, each arriving at its time (ms). The clock
// stands still but for waits, which move it to the next arrival or to their end.
class ScriptedTerminal : public terminal::ByteSource {
  public:
    struct Chunk {
        int at;
        std::string bytes;
    };
    explicit ScriptedTerminal(std::vector<Chunk> chunks, bool hangs_up = false)
        : chunks_(chunks.begin(), chunks.end()), hangs_up_(hangs_up) {}

    bool wait(int timeout_ms) override {
        waits.push_back(timeout_ms);
        arrive();
        if (!ready_.empty()) return true;
        if (!chunks_.empty() && chunks_.front().at <= now + timeout_ms) {
            now = chunks_.front().at;
            arrive();
            return true;
        }
        now += timeout_ms;
        return chunks_.empty() && hangs_up_;
    }

    long read(char* into, std::size_t size) override {
        ++reads;
        arrive();
        if (ready_.empty()) return chunks_.empty() && hangs_up_ ? 0 : -1;
        const std::size_t n = std::min(size, ready_.size());
        ready_.copy(into, n);
        ready_.erase(0, n);
        return static_cast<long>(n);
    }

    int now = 0;
    int reads = 0;
    std::vector<int> waits;

  private:
    void arrive() {
        while (!chunks_.empty() && chunks_.front().at <= now) {
            ready_ += chunks_.front().bytes;
            chunks_.pop_front();
        }
    }

    std::deque<Chunk> chunks_;
    std::string ready_;
    bool hangs_up_;
};

// Every key and mouse report the reader gives until it waits a whole slice for
// nothing; keys as their codes, mouse reports as "M<kind>@row,col" or "W<step>".
std::vector<std::string> everything(InputReader& reader, int slice = 1000) {
    std::vector<std::string> out;
    for (;;) {
        const TerminalInput in = reader.next(slice);
        if (in.kind == Kind::None) return out;
        if (in.kind == Kind::Closed) {
            out.push_back("closed");
            return out;
        }
        if (in.kind == Kind::Key) {
            out.push_back(std::to_string(in.key));
        } else if (in.mouse.kind == MouseEvent::Kind::Wheel) {
            out.push_back("W" + std::to_string(in.mouse.wheel));
        } else {
            out.push_back("M" + std::to_string(static_cast<int>(in.mouse.kind)) + "@" +
                          std::to_string(in.mouse.row) + "," + std::to_string(in.mouse.col));
        }
    }
}

std::string sgr(int b, int col, int row, char final = 'M') {
    return "\x1b[<" + std::to_string(b) + ";" + std::to_string(col) + ";" + std::to_string(row) +
           final;
}

std::vector<std::string> codes(std::initializer_list<int> keys) {
    std::vector<std::string> out;
    for (int k : keys) out.push_back(std::to_string(k));
    return out;
}

struct Utf8Locale : ::testing::Test {
    std::string before = std::setlocale(LC_CTYPE, nullptr);
    void SetUp() override {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, before.c_str()); }
};

using Blocks = Utf8Locale;

// A sweep of the mouse across the screen and a paste, sent in one go as a
// terminal does: a read takes a block, not a byte.
TEST_F(Blocks, ABurstCostsAReadABlockAndGivesEveryReportAndKey) {
    std::string sweep;
    int reports = 0;
    for (int row = 1; sweep.size() < 23000; row = row % 25 + 1)
        for (int col = 1; col <= 80 && sweep.size() < 23000; ++col, ++reports)
            sweep += sgr(35, col, row);  // motion, no button
    std::string paste;
    for (int k = 0; k < 2000; ++k) paste += static_cast<char>('a' + k % 26);
    ScriptedTerminal term({{0, sweep + paste}});
    InputReader reader(term, kEscDelay, kMouseRest);

    const auto got = everything(reader);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(reports) + paste.size());
    EXPECT_EQ(got[0], "M2@0,0");  // Kind::Move
    EXPECT_EQ(got[static_cast<std::size_t>(reports) - 1].substr(0, 2), "M2");
    EXPECT_EQ(got[static_cast<std::size_t>(reports)], std::to_string('a'));
    EXPECT_EQ(got.back(), std::to_string('a' + 1999 % 26));
    const std::size_t bytes = sweep.size() + paste.size();
    // One read a 4096-byte block.
    EXPECT_EQ(term.reads, static_cast<int>((bytes + 4095) / 4096)) << bytes << " bytes";
}

TEST_F(Blocks, WheelReportsInOneReadAreEachTheirOwnStep) {
    ScriptedTerminal term({{0, sgr(65, 10, 5) + sgr(65, 10, 5) + sgr(64, 10, 5) + sgr(65, 3, 3)}});
    InputReader reader(term, kEscDelay, kMouseRest);
    EXPECT_EQ(everything(reader), (std::vector<std::string>{"W1", "W1", "W-1", "W1"}));
    EXPECT_EQ(term.reads, 1);
}

// ESC and what follows it, as the bytes come apart in time.
struct Timed {
    const char* name;
    std::vector<ScriptedTerminal::Chunk> chunks;
    std::vector<std::string> keys;
};

class EscapeTiming : public Utf8Locale, public ::testing::WithParamInterface<Timed> {};

TEST_P(EscapeTiming, GivesTheKeysTheBytesMean) {
    ScriptedTerminal term(GetParam().chunks);
    InputReader reader(term, kEscDelay, kMouseRest);
    reader.add_keys({{"\x1b[23~", -40}, {"\x08", key::Backspace}});
    EXPECT_EQ(everything(reader), GetParam().keys);
}

const std::string kDown = std::to_string(key::Down), kEscKey = std::to_string(key::Esc);

INSTANTIATE_TEST_SUITE_P(
    Sequences, EscapeTiming,
    ::testing::Values(
        Timed{"LoneEsc", {{0, "\x1b"}}, {kEscKey}},
        Timed{"RestWithinTheDelay", {{0, "\x1b"}, {24, "[B"}}, {kDown}},
        Timed{"RestAfterTheDelay", {{0, "\x1b"}, {26, "[B"}}, codes({key::Esc, '[', 'B'})},
        // Each further byte of a sequence waits as long again.
        Timed{"EachByteWaitsTheDelay",
              {{0, "\x1b["}, {20, "1"}, {40, ";5H"}},
              codes({key::CtrlHome})},
        Timed{"CutShortIsDropped", {{0, "\x1b["}, {30, "B"}}, codes({'B'})},
        Timed{"EscEsc", {{0, "\x1b\x1b[A"}}, codes({key::Esc, key::Up})},
        Timed{"AltChordDropped", {{0, "\x1bxy"}}, codes({'y'})},
        Timed{"AltChordWithUtf8Dropped", {{0, "\x1b\xc3\xa9z"}}, codes({'z'})},
        Timed{"UnknownCsiDropped", {{0, "\x1b[15;2~q"}}, codes({'q'})},
        Timed{"UnknownSs3Dropped", {{0, "\x1bOzq"}}, codes({'q'})},
        Timed{"LinuxConsoleF1", {{0, "\x1b[[A"}}, codes({key::F1})},
        Timed{"RxvtCtrlPgUp", {{0, "\x1b[5^"}}, codes({key::CtrlPgUp})},
        Timed{"TerminfoKeys", {{0, "\x1b[23~\x08"}}, codes({-40, key::Backspace})},
        Timed{"X10Mouse", {{0, "\x1b[M !!"}}, {"M0@0,0"}},
        // The rest of a mouse report may take longer than a key's.
        Timed{"MouseRestWaitsLonger", {{0, "\x1b[<0;5"}, {45, ";7M"}}, {"M0@6,4"}},
        Timed{"Utf8SplitAcrossReads", {{0, "\xc3"}, {10, "\xa9"}}, codes({130})},
        Timed{"InvalidUtf8Dropped",
              {{0,
                "\xff"
                "k"}},
              codes({'k'})},
        Timed{"DelAndLf", {{0, "\x7f\n"}}, codes({key::Backspace, key::Enter})}),
    [](const ::testing::TestParamInfo<Timed>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(Blocks, AnEscWaitsTheDelayEvenWhenAskedNotToWait) {
    ScriptedTerminal term({{0, "\x1b"}, {20, "OP"}});
    InputReader reader(term, kEscDelay, kMouseRest);
    const TerminalInput in = reader.next(0);
    EXPECT_EQ(in.kind, Kind::Key);
    EXPECT_EQ(in.key, key::F1);
    EXPECT_EQ(term.now, 20);
}

TEST_F(Blocks, NothingThereGivesNoneAfterTheWaitAndAHangUpClosed) {
    ScriptedTerminal quiet({});
    InputReader waiting(quiet, kEscDelay, kMouseRest);
    EXPECT_EQ(waiting.next(250).kind, Kind::None);
    EXPECT_EQ(quiet.now, 250);
    EXPECT_EQ(quiet.reads, 0);

    ScriptedTerminal gone({{0, "ab"}}, true);
    InputReader reader(gone, kEscDelay, kMouseRest);
    EXPECT_EQ(everything(reader), (std::vector<std::string>{"97", "98", "closed"}));
    EXPECT_EQ(reader.next(0).kind, Kind::Closed);
}

}  // namespace
