/*
 * Turns terminal input into the program's key codes, from two directions. Curses codes go through
 * decode_curses_key; raw bytes go through decode_sequence, which hands single characters on to
 * decode_char and looks the rest up in kSequences. That table serves both ways: key_sequences
 * exposes it, and decode_curses_key reads a private code as an index into it. In all three
 * decoders 0 means that the input gives no key.
 */
#include "screen/terminal/key_decode.h"

#include <array>
#include <string>

#include "screen/cp437.h"
#include "screen/keys.h"

// Last, so that its macros (move, clear, erase, ...) reach no other header.
#include "screen/terminal/curses_wide.h"

namespace screen::terminal {

namespace {

// Sequences of xterm (normal and application cursor modes, with the xterm
// modifier parameter ;5 for Ctrl), rxvt (ESC [ 11 ~ and the ^ suffix for Ctrl),
// tmux and screen (VT220 editing keys) and the Linux console (ESC [ [ A).
constexpr std::array kSequences{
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

// One UTF-8 character making up the whole of `bytes`, or U+FFFD.
char32_t whole_utf8_char(std::string_view bytes) {
    std::size_t i = 0;
    char32_t cp = decode_utf8(bytes, i);
    // Bytes left over after the first character make the whole input U+FFFD, which decode_char
    // turns into 0, so two characters arriving together give no key rather than the first one.
    return i == bytes.size() ? cp : 0xFFFD;
}

}  // namespace

// The order of the table matters: entry i answers to the code kPrivateKeyBase + i in
// decode_curses_key, so whoever assigns those codes must number the entries as they stand here.
std::span<const KeySequence> key_sequences() {
    return kSequences;
}

int decode_char(char32_t ch) {
    switch (ch) {
        case 0:
            return 0;
        case 0x7F:
            return key::Backspace;  // most terminals send DEL for Backspace
        case 0x1A:
            return kSuspendRequest;
        case '\n':
            return key::Enter;  // some terminals map Enter to LF
        default:
            break;
    }
    // Other ASCII, control codes included, keeps its own number: Ctrl-C stays 3 and Esc 27.
    if (ch < 0x80) return static_cast<int>(ch);
    if (ch == 0xFFFD) return 0;
    std::string utf8;
    append_utf8(ch, utf8);
    std::string byte = cp437(utf8);
    // A '?' here can only stand for a character without a CP437 equivalent, since a typed '?' has
    // already returned as ASCII.
    if (byte.size() != 1 || byte[0] == '?') return 0;
    // é (U+00E9) becomes byte 0x82 and so 130. Without the unsigned cast it could come out
    // negative, among the codes of the function keys.
    return static_cast<unsigned char>(byte[0]);
}

int decode_curses_key(int code) {
    if (code >= kPrivateKeyBase && code < kPrivateKeyBase + static_cast<int>(kSequences.size()))
        return kSequences[static_cast<std::size_t>(code - kPrivateKeyBase)].key;
    // F2 to F10 count down from -1 to -9, for example KEY_F(1) - KEY_F(4) = -3. F1 would come out
    // as 0, which means no key, so it is taken apart. F11 and F12 do not continue the run and have
    // their own cases below.
    if (code >= KEY_F(1) && code <= KEY_F(10)) return code == KEY_F(1) ? key::F1 : KEY_F(1) - code;
    switch (code) {
        case KEY_F(11):
            return -40;
        case KEY_F(12):
            return -41;
        case KEY_UP:
            return key::Up;
        case KEY_DOWN:
            return key::Down;
        case KEY_LEFT:
            return key::Left;
        case KEY_RIGHT:
            return key::Right;
        case KEY_HOME:
        // KEY_A1, KEY_A3, KEY_C1 and KEY_C3 are the corners of the keypad: Home, PgUp, End and
        // PgDn.
        case KEY_A1:
        case KEY_FIND:
            return key::Home;
        case KEY_END:
        case KEY_C1:
        case KEY_SELECT:
        case KEY_LL:
            return key::End;
        case KEY_PPAGE:
        case KEY_A3:
            return key::PgUp;
        case KEY_NPAGE:
        case KEY_C3:
            return key::PgDn;
        case KEY_IC:
            return key::Ins;
        case KEY_DC:
            return key::Del;
        case KEY_BACKSPACE:
            return key::Backspace;
        case KEY_ENTER:
            return key::Enter;
        case KEY_BTAB:
            return key::ShiftTab;
        default:
            return 0;
    }
}

int decode_sequence(std::string_view bytes) {
    if (bytes.empty()) return 0;
    if (bytes.size() == 1) return decode_char(static_cast<unsigned char>(bytes[0]));
    // The table's sequences all start with ESC (0x1B), so a high first byte can only begin a UTF-8
    // character.
    if (static_cast<unsigned char>(bytes[0]) >= 0x80) return decode_char(whole_utf8_char(bytes));
    // Only a full match counts: "\x1b[1;5" gives 0, and "\x1b[1;5H" gives CtrlHome.
    for (const auto& seq : kSequences)
        if (seq.bytes == bytes) return seq.key;
    return 0;
}

}  // namespace screen::terminal
