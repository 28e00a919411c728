/*
 * Feeds the byte strings that terminals send, and the key codes of curses, to the decoders and
 * compares the keys and mouse events that come out. Tables pair each input with its result, and a
 * result of 0 or an empty optional means that the input is dropped. The mouse table is used twice,
 * once for the events and once to show that no report is also read as a key. The last test applies
 * events one after another to a single MouseState, so its expectations depend on their order.
 */
#include "terminal/key_decode.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "screen/keys.h"

// Last, so that its macros (move, clear, erase, ...) reach no other header.
#include "terminal/curses_wide.h"

namespace {

using screen::MouseEvent;
using terminal::decode_curses_key;
using terminal::decode_mouse;
using terminal::decode_sequence;
using terminal::key_sequences;
namespace key = screen::key;

// One press as raw bytes with the key it must decode to; 0 stands for input that gives no key.
struct RawKey {
    const char* name;
    // Built from a literal, a string ends at the first NUL, which is why the NUL entry uses the
    // count and character constructor.
    std::string bytes;
    int key;
};

// What real terminals send, and the key each press must give.
const RawKey kRawKeys[] = {
    {"xterm F1", "\x1bOP", key::F1},
    {"rxvt F1", "\x1b[11~", key::F1},
    {"Linux console F1", "\x1b[[A", key::F1},
    {"xterm F2", "\x1bOQ", key::F2},
    {"Linux console F2", "\x1b[[B", key::F2},
    {"rxvt F4", "\x1b[14~", key::F4},
    {"xterm F5", "\x1b[15~", key::F5},
    {"Linux console F5", "\x1b[[E", key::F5},
    {"F9", "\x1b[20~", key::F9},
    {"F10", "\x1b[21~", key::F10},
    {"Up", "\x1b[A", key::Up},
    {"Up, application mode", "\x1bOA", key::Up},
    {"Down", "\x1b[B", key::Down},
    {"Right, application mode", "\x1bOC", key::Right},
    {"Left", "\x1b[D", key::Left},
    {"xterm Home", "\x1b[H", key::Home},
    {"xterm Home, application mode", "\x1bOH", key::Home},
    {"tmux/Linux console Home", "\x1b[1~", key::Home},
    {"rxvt Home", "\x1b[7~", key::Home},
    {"xterm End", "\x1b[F", key::End},
    {"tmux/Linux console End", "\x1b[4~", key::End},
    {"rxvt End", "\x1b[8~", key::End},
    {"PgUp", "\x1b[5~", key::PgUp},
    {"PgDn", "\x1b[6~", key::PgDn},
    {"Ins", "\x1b[2~", key::Ins},
    {"Del", "\x1b[3~", key::Del},
    {"Shift-Tab", "\x1b[Z", key::ShiftTab},
    {"xterm Ctrl+PgUp", "\x1b[5;5~", key::CtrlPgUp},
    {"xterm Ctrl+PgDn", "\x1b[6;5~", key::CtrlPgDn},
    {"xterm Ctrl+Home", "\x1b[1;5H", key::CtrlHome},
    {"xterm Ctrl+End", "\x1b[1;5F", key::CtrlEnd},
    {"xterm Ctrl+Left", "\x1b[1;5D", key::CtrlLeft},
    {"rxvt Ctrl+PgUp", "\x1b[5^", key::CtrlPgUp},
    {"rxvt Ctrl+PgDn", "\x1b[6^", key::CtrlPgDn},
    {"rxvt Ctrl+Home", "\x1b[7^", key::CtrlHome},
    {"rxvt Ctrl+End", "\x1b[8^", key::CtrlEnd},
    {"keypad Enter", "\x1bOM", key::Enter},
    {"Backspace as DEL", "\x7f", key::Backspace},
    {"Backspace as ^H", "\x08", key::Backspace},
    {"Enter", "\r", key::Enter},
    {"Enter as LF", "\n", key::Enter},
    {"Tab", "\t", key::Tab},
    {"Esc alone", "\x1b", key::Esc},
    {"Ctrl-W", "\x17", key::CtrlW},
    {"Ctrl-C asks to interrupt, not PgDn", "\x03", terminal::kInterruptRequest},
    {"Ctrl-Y", "\x19", key::CtrlY},
    {"letter", "a", 'a'},
    {"Ctrl-Z asks to suspend", "\x1a", terminal::kSuspendRequest},
    {"e acute typed in UTF-8", "\xc3\xa9", 0x82},
    {"light shade typed in UTF-8", "\xe2\x96\x91", 0xB0},
    {"a character code page 437 lacks", "\xe2\x82\xac", 0},
    {"a broken UTF-8 character", "\xc3", 0},
    {"an unknown sequence", "\x1b[99~", 0},
    {"NUL", std::string(1, '\0'), 0},
};

TEST(KeyDecode, RawBytesGiveTheirKeys) {
    for (const auto& k : kRawKeys) EXPECT_EQ(decode_sequence(k.bytes), k.key) << k.name;
}

TEST(KeyDecode, EverySequenceIsTaughtOnceAndComesBackAsItsKey) {
    // define_key keeps only the last binding of a string: a repeated sequence with
    // another key would silently lose one of them.
    std::set<std::string_view> seen;
    // The position of a sequence in this table is also its curses code, counted from
    // kPrivateKeyBase, so the loop needs the index and not just the entry.
    const auto seqs = key_sequences();
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        // insert reports false in second when the bytes are already in the set, which is how a
        // repeat is found.
        EXPECT_TRUE(seen.insert(seqs[i].bytes).second) << "repeated sequence " << i;
        EXPECT_EQ(seqs[i].bytes[0], '\x1b');
        EXPECT_EQ(decode_curses_key(terminal::kPrivateKeyBase + static_cast<int>(i)), seqs[i].key);
    }
    // The first code past the table must give no key rather than read beyond its end.
    EXPECT_EQ(decode_curses_key(terminal::kPrivateKeyBase + static_cast<int>(seqs.size())), 0);
}

// These codes are the ones curses itself gives after matching a terminfo entry, so no escape bytes
// are involved. The keypad corners KEY_A1 and KEY_C3 count as Home and PgDn, and KEY_MOUSE is no
// key.
TEST(KeyDecode, CursesKeysFromTerminfo) {
    const std::pair<int, int> cases[] = {
        {KEY_F(1), key::F1},
        {KEY_F(2), key::F2},
        {KEY_F(5), key::F5},
        {KEY_F(10), key::F10},
        {KEY_UP, key::Up},
        {KEY_DOWN, key::Down},
        {KEY_LEFT, key::Left},
        {KEY_RIGHT, key::Right},
        {KEY_HOME, key::Home},
        {KEY_END, key::End},
        {KEY_PPAGE, key::PgUp},
        {KEY_NPAGE, key::PgDn},
        {KEY_IC, key::Ins},
        {KEY_DC, key::Del},
        {KEY_BACKSPACE, key::Backspace},
        {KEY_ENTER, key::Enter},
        {KEY_BTAB, key::ShiftTab},
        {KEY_A1, key::Home},
        {KEY_C3, key::PgDn},
        {KEY_MOUSE, 0},
    };
    for (const auto& [code, want] : cases) EXPECT_EQ(decode_curses_key(code), want) << code;
}

// One report as raw bytes; an empty event means the report must be dropped whole, not decoded in
// part.
struct RawMouse {
    const char* name;
    std::string bytes;
    std::optional<MouseEvent> event;
};

constexpr auto kPress = MouseEvent::Kind::Press, kRelease = MouseEvent::Kind::Release,
               kMove = MouseEvent::Kind::Move, kWheel = MouseEvent::Kind::Wheel;

// Takes the row first, while the reports carry the column first. In X10 form each value is a byte
// with 32 added: '*' is 42 and gives column 10, '%' is 37 and gives row 5, so "\x1b[M *%" is a
// press at row 4, column 9 counted from zero. A button of 0 means none was named, as in motion and
// X10 releases; wheel is -1 for up and 1 for down.
MouseEvent ev(MouseEvent::Kind kind, int row, int col, unsigned button = 0, int wheel = 0) {
    return {.kind = kind, .row = row, .col = col, .button = button, .wheel = wheel};
}

// What terminals send for the mouse (coordinates one-based on the wire, cells
// zero-based in the event), and what must be dropped.
const RawMouse kRawMice[] = {
    {"SGR left press", "\x1b[<0;10;5M", ev(kPress, 4, 9, screen::kMouseLeft)},
    {"SGR left release", "\x1b[<0;10;5m", ev(kRelease, 4, 9, screen::kMouseLeft)},
    {"SGR middle press", "\x1b[<1;1;1M", ev(kPress, 0, 0, screen::kMouseMiddle)},
    {"SGR right press", "\x1b[<2;80;25M", ev(kPress, 24, 79, screen::kMouseRight)},
    {"SGR right release", "\x1b[<2;80;25m", ev(kRelease, 24, 79, screen::kMouseRight)},
    {"SGR Ctrl+left press", "\x1b[<16;3;4M", ev(kPress, 3, 2, screen::kMouseLeft)},
    {"SGR drag with the left button", "\x1b[<32;40;12M", ev(kMove, 11, 39)},
    {"SGR motion, no button", "\x1b[<35;41;12M", ev(kMove, 11, 40)},
    {"SGR wheel up", "\x1b[<64;5;6M", ev(kWheel, 5, 4, 0, -1)},
    {"SGR wheel down", "\x1b[<65;5;6M", ev(kWheel, 5, 4, 0, 1)},
    {"SGR beyond column 223", "\x1b[<0;300;2M", ev(kPress, 1, 299, screen::kMouseLeft)},
    {"X10 left press", "\x1b[M *%", ev(kPress, 4, 9, screen::kMouseLeft)},
    {"X10 right press", "\x1b[M\x22!!", ev(kPress, 0, 0, screen::kMouseRight)},
    {"X10 middle press", "\x1b[M!pI", ev(kPress, 40, 79, screen::kMouseMiddle)},
    {"X10 release, button not said", "\x1b[M#*%", ev(kRelease, 4, 9)},
    {"X10 motion", "\x1b[MC*%", ev(kMove, 4, 9)},
    {"X10 wheel down", "\x1b[Ma*%", ev(kWheel, 4, 9, 0, 1)},
    {"X10 column 96, a byte above 127", "\x1b[M \x80!", ev(kPress, 0, 95, screen::kMouseLeft)},
    {"SGR sideways wheel", "\x1b[<66;5;6M", std::nullopt},
    {"SGR extra button 8", "\x1b[<128;5;6M", std::nullopt},
    {"SGR missing a number", "\x1b[<0;10M", std::nullopt},
    {"SGR with a fourth number", "\x1b[<0;10;5;1M", std::nullopt},
    {"SGR with an empty number", "\x1b[<0;;5M", std::nullopt},
    {"SGR with a letter", "\x1b[<0;1a;5M", std::nullopt},
    {"SGR with a wrong final byte", "\x1b[<0;10;5~", std::nullopt},
    {"SGR column 0", "\x1b[<0;0;5M", std::nullopt},
    {"SGR a number too long", "\x1b[<0;1234567;5M", std::nullopt},
    {"SGR prefix alone", "\x1b[<", std::nullopt},
    {"X10 short", "\x1b[M *", std::nullopt},
    {"X10 long", "\x1b[M *%%", std::nullopt},
    {"X10 coordinate byte below 33", "\x1b[M  %", std::nullopt},
    {"X10 button byte below 32", "\x1b[M\x1f*%", std::nullopt},
    {"a key", "\x1b[A", std::nullopt},
};

// In SGR form the final letter tells a press (M) from a release (m), and the first number also
// carries flags: 16 is Ctrl and is ignored, 32 marks motion. A drag with the left button therefore
// gives a plain move without a button.
TEST(MouseDecode, RawReportsGiveTheirEvents) {
    for (const auto& m : kRawMice) EXPECT_EQ(decode_mouse(m.bytes), m.event) << m.name;
}

TEST(MouseDecode, MouseReportsAreNoKeysAndTheirStartsClashWithNoKey) {
    for (const auto& m : kRawMice) {
        if (m.event) {
            // Only valid reports are tried, since a dropped entry may be a real key: "\x1b[A" in
            // the table is Up.
            EXPECT_EQ(decode_sequence(m.bytes), 0) << m.name;
        }
    }
    for (const auto& seq : key_sequences()) {
        // If a key sequence began with a mouse prefix, the same first bytes could mean either, and
        // a report could be taken for that key.
        EXPECT_FALSE(seq.bytes.starts_with(terminal::kMouseSgrPrefix)) << seq.bytes;
        EXPECT_FALSE(seq.bytes.starts_with(terminal::kMouseX10Prefix)) << seq.bytes;
    }
    // The mouse prefixes have curses codes of their own, which must not come out as keys either.
    EXPECT_EQ(decode_curses_key(terminal::kMouseSgrCode), 0);
    EXPECT_EQ(decode_curses_key(terminal::kMouseX10Code), 0);
}

TEST(MouseState, EventsMoveTheStateAndReleasesClearTheirButtons) {
    screen::MouseState st;
    // apply is found through the namespace of its argument, screen, without a using declaration.
    apply(st, ev(kPress, 3, 4, screen::kMouseLeft));
    apply(st, ev(kPress, 3, 5, screen::kMouseRight));
    // buttons is a set of bits, so a second press adds to the first and a release that names its
    // button clears that bit alone.
    EXPECT_EQ(st.buttons, screen::kMouseLeft | screen::kMouseRight);
    EXPECT_EQ(st.col, 5);
    apply(st, ev(kRelease, 3, 5, screen::kMouseLeft));
    EXPECT_EQ(st.buttons, screen::kMouseRight);
    apply(st, ev(kPress, 3, 5, screen::kMouseMiddle));
    // Right and middle are both down at this point, so a result of 0 shows that a release without
    // a button clears more than one.
    apply(st, ev(kRelease, 6, 7));  // the older encoding: every button up
    EXPECT_EQ(st.buttons, 0u);
    apply(st, ev(kWheel, 6, 7, 0, 1));
    apply(st, ev(kWheel, 6, 7, 0, 1));
    apply(st, ev(kWheel, 6, 7, 0, -1));
    // The steps add up with their signs: 1 + 1 - 1 leaves 1.
    EXPECT_EQ(st.wheel, 1);
    EXPECT_EQ(st.row, 6);
    // Two presses, a release, a press, a release and three wheel steps make eight; each event
    // counts, whatever its kind.
    EXPECT_EQ(st.events, 8u);
}

}  // namespace
