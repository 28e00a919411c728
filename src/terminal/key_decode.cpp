#include "terminal/key_decode.h"

#include <array>
#include <charconv>
#include <string>

#include "screen/cp437.h"
#include "screen/keys.h"

// Last, so that its macros (move, clear, erase, ...) reach no other header.
#include "terminal/curses_wide.h"

namespace terminal {

using screen::append_utf8;
using screen::cp437;
using screen::decode_utf8;
using screen::kMouseLeft;
using screen::kMouseMiddle;
using screen::kMouseRight;
using screen::MouseEvent;

namespace key = screen::key;

namespace {

// Sequences of xterm (normal and application cursor modes, with the xterm
// modifier parameter ;5 for Ctrl), rxvt (ESC [ 11 ~ and the ^ suffix for Ctrl),
// tmux and screen (VT220 editing keys) and the Linux console (ESC [ [ A).
// A plain array: the compiler keeps it with the read-only data, which a
// std::array of views it does not.
constexpr KeySequence kSequences[] = {
    // Function keys.
    KeySequence{"\x1bOP", key::F1},
    KeySequence{"\x1bOQ", key::F2},
    KeySequence{"\x1bOR", key::F3},
    KeySequence{"\x1bOS", key::F4},
    KeySequence{"\x1b[11~", key::F1},
    KeySequence{"\x1b[12~", key::F2},
    KeySequence{"\x1b[13~", key::F3},
    KeySequence{"\x1b[14~", key::F4},
    KeySequence{"\x1b[[A", key::F1},
    KeySequence{"\x1b[[B", key::F2},
    KeySequence{"\x1b[[C", key::F3},
    KeySequence{"\x1b[[D", key::F4},
    KeySequence{"\x1b[[E", key::F5},
    KeySequence{"\x1b[15~", key::F5},
    KeySequence{"\x1b[17~", key::F6},
    KeySequence{"\x1b[18~", key::F7},
    KeySequence{"\x1b[19~", key::F8},
    KeySequence{"\x1b[20~", key::F9},
    KeySequence{"\x1b[21~", key::F10},
    // Cursor keys.
    KeySequence{"\x1b[A", key::Up},
    KeySequence{"\x1b[B", key::Down},
    KeySequence{"\x1b[C", key::Right},
    KeySequence{"\x1b[D", key::Left},
    KeySequence{"\x1bOA", key::Up},
    KeySequence{"\x1bOB", key::Down},
    KeySequence{"\x1bOC", key::Right},
    KeySequence{"\x1bOD", key::Left},
    // Editing keys.
    KeySequence{"\x1b[H", key::Home},
    KeySequence{"\x1b[F", key::End},
    KeySequence{"\x1bOH", key::Home},
    KeySequence{"\x1bOF", key::End},
    KeySequence{"\x1b[1~", key::Home},
    KeySequence{"\x1b[4~", key::End},
    KeySequence{"\x1b[7~", key::Home},
    KeySequence{"\x1b[8~", key::End},
    KeySequence{"\x1b[2~", key::Ins},
    KeySequence{"\x1b[3~", key::Del},
    KeySequence{"\x1b[5~", key::PgUp},
    KeySequence{"\x1b[6~", key::PgDn},
    KeySequence{"\x1b[Z", key::ShiftTab},
    KeySequence{"\x1bOM", key::Enter},
    // Ctrl with the editing and cursor keys.
    KeySequence{"\x1b[5;5~", key::CtrlPgUp},
    KeySequence{"\x1b[6;5~", key::CtrlPgDn},
    KeySequence{"\x1b[1;5H", key::CtrlHome},
    KeySequence{"\x1b[1;5F", key::CtrlEnd},
    KeySequence{"\x1b[1;5D", key::CtrlLeft},
    KeySequence{"\x1b[1;5C", key::CtrlRight},
    KeySequence{"\x1b[5^", key::CtrlPgUp},
    KeySequence{"\x1b[6^", key::CtrlPgDn},
    KeySequence{"\x1b[7^", key::CtrlHome},
    KeySequence{"\x1b[8^", key::CtrlEnd},
    KeySequence{"\x1b[1^", key::CtrlHome},
    KeySequence{"\x1b[4^", key::CtrlEnd},
    KeySequence{"\x1bOd", key::CtrlLeft},
    KeySequence{"\x1bOc", key::CtrlRight},
};

// The button number of a report (both encodings share it): bits 0-1 the button
// (0 left, 1 middle, 2 right, 3 none), 4/8/16 the modifier keys, 32 motion, 64
// the wheel, 128 the extra buttons. `released` is the SGR encoding's final m.
std::optional<MouseEvent> mouse_event(int b, int x, int y, bool released) {
    if (x < 1 || y < 1 || b < 0) return std::nullopt;
    MouseEvent e;
    e.row = y - 1;
    e.col = x - 1;
    if ((b & 128) != 0) return std::nullopt;
    const int low = b & 3;
    if ((b & 64) != 0) {
        if (low > 1 || released) return std::nullopt;  // sideways wheel
        e.kind = MouseEvent::Kind::Wheel;
        e.wheel = low == 0 ? -1 : 1;
        return e;
    }
    constexpr unsigned kButtons[3] = {kMouseLeft, kMouseMiddle, kMouseRight};
    if ((b & 32) != 0) {
        e.kind = MouseEvent::Kind::Move;
        return e;
    }
    if (low == 3) {
        // The X10 encoding's "a button came up", not saying which.
        if (released) return std::nullopt;
        e.kind = MouseEvent::Kind::Release;
        return e;
    }
    e.kind = released ? MouseEvent::Kind::Release : MouseEvent::Kind::Press;
    e.button = kButtons[low];
    return e;
}

// The three numbers "b;x;y" of an SGR report, each of one to five digits.
std::optional<std::array<int, 3>> sgr_numbers(std::string_view text) {
    std::array<int, 3> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        const std::size_t end = k + 1 < out.size() ? text.find(';') : text.size();
        if (end == std::string_view::npos || end == 0 || end > 5) return std::nullopt;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, out[k]);
        if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
        text.remove_prefix(k + 1 < out.size() ? end + 1 : end);
    }
    return out;
}

// One UTF-8 character making up the whole of `bytes`, or U+FFFD.
char32_t whole_utf8_char(std::string_view bytes) {
    std::size_t i = 0;
    char32_t cp = decode_utf8(bytes, i);
    return i == bytes.size() ? cp : 0xFFFD;
}

}  // namespace

std::span<const KeySequence> key_sequences() {
    return kSequences;
}

int decode_char(char32_t ch) {
    switch (ch) {
        case 0:
            return 0;
        case 0x7F:
            return key::Backspace;  // most terminals send DEL for Backspace
        case 0x03:
            return kInterruptRequest;
        case 0x1A:
            return kSuspendRequest;
        case '\n':
            return key::Enter;  // some terminals map Enter to LF
        default:
            break;
    }
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch == 0xFFFD) return 0;
    std::string utf8;
    append_utf8(ch, utf8);
    std::string byte = cp437(utf8);
    if (byte.size() != 1 || byte[0] == '?') return 0;
    return static_cast<unsigned char>(byte[0]);
}

namespace {

// The keys curses names, as the program's key codes.
struct CursesKey {
    int code;
    int key;
};
// clang-format off
const CursesKey kCursesKeys[] = {
    {KEY_F(11), -40},
    {KEY_F(12), -41},
    {KEY_UP, key::Up},
    {KEY_DOWN, key::Down},
    {KEY_LEFT, key::Left},
    {KEY_RIGHT, key::Right},
    {KEY_HOME, key::Home}, {KEY_A1, key::Home}, {KEY_FIND, key::Home},
    {KEY_END, key::End}, {KEY_C1, key::End}, {KEY_SELECT, key::End}, {KEY_LL, key::End},
    {KEY_PPAGE, key::PgUp}, {KEY_A3, key::PgUp},
    {KEY_NPAGE, key::PgDn}, {KEY_C3, key::PgDn},
    {KEY_IC, key::Ins},
    {KEY_DC, key::Del},
    {KEY_BACKSPACE, key::Backspace},
    {KEY_ENTER, key::Enter},
    {KEY_BTAB, key::ShiftTab},
};
// clang-format on

}  // namespace

int decode_curses_key(int code) {
    if (code >= kPrivateKeyBase && code < kPrivateKeyBase + static_cast<int>(std::size(kSequences)))
        return kSequences[static_cast<std::size_t>(code - kPrivateKeyBase)].key;
    if (code >= KEY_F(1) && code <= KEY_F(10)) return code == KEY_F(1) ? key::F1 : KEY_F(1) - code;
    for (const CursesKey& k : kCursesKeys)
        if (k.code == code) return k.key;
    return 0;
}

std::optional<MouseEvent> decode_mouse(std::string_view bytes) {
    if (bytes.starts_with(kMouseSgrPrefix)) {
        if (bytes.size() > kMouseReportMax) return std::nullopt;
        const char final = bytes.back();
        if (final != 'M' && final != 'm') return std::nullopt;
        const auto n = sgr_numbers(
            bytes.substr(kMouseSgrPrefix.size(), bytes.size() - kMouseSgrPrefix.size() - 1));
        if (!n) return std::nullopt;
        return mouse_event((*n)[0], (*n)[1], (*n)[2], final == 'm');
    }
    if (bytes.starts_with(kMouseX10Prefix)) {
        if (bytes.size() != kMouseX10Prefix.size() + 3) return std::nullopt;
        const auto byte = [&](std::size_t i) {
            return static_cast<unsigned char>(bytes[kMouseX10Prefix.size() + i]) - 32;
        };
        if (byte(0) < 0) return std::nullopt;
        return mouse_event(byte(0), byte(1), byte(2), false);
    }
    return std::nullopt;
}

int decode_sequence(std::string_view bytes) {
    if (bytes.empty()) return 0;
    if (bytes.size() == 1) return decode_char(static_cast<unsigned char>(bytes[0]));
    if (static_cast<unsigned char>(bytes[0]) >= 0x80) return decode_char(whole_utf8_char(bytes));
    for (const auto& seq : kSequences)
        if (seq.bytes == bytes) return seq.key;
    return 0;
}

}  // namespace terminal
