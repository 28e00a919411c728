#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "screen/mouse.h"

// How the terminal's keys become the screen layer's key codes (screen/keys.h).
// InputReader splits the input into keys; these tables say what each key
// means, so that they can be checked without a terminal.
namespace terminal {

// An escape sequence some terminal sends and the key code it stands for.
struct KeySequence {
    std::string_view bytes;
    int key;
};

// Every escape sequence the input reader knows, whether or not the terminal's
// terminfo entry does: xterm and its kin, rxvt, tmux/screen and the Linux
// console.
std::span<const KeySequence> key_sequences();

// curses reports the sequence key_sequences()[i] as kPrivateKeyBase + i; far above
// the codes curses hands out itself.
constexpr int kPrivateKeyBase = 0x1000;

// Ctrl-Z in raw mode: not a key for the program but a request to suspend.
constexpr int kSuspendRequest = 0x7FFF0001;
// Ctrl-C in raw mode: not a key (PgDn's code 3) but the interrupt a cooked
// terminal would send as SIGINT.
constexpr int kInterruptRequest = 0x7FFF0002;

// A typed character (a raw control byte or a Unicode character) to its key code:
// control letters keep their codes (but Ctrl-C and Ctrl-Z, the two requests
// above), DEL and ^H are Backspace, Unicode characters become their
// code-page-437 byte. 0 when the character means nothing here.
int decode_char(char32_t ch);

// A key code of curses (KEY_F(1), KEY_NPAGE, ..., or a private code from
// key_sequences()) to its key code; 0 when the key means nothing here.
int decode_curses_key(int code);

// The whole input of one key press: a single character as decode_char, an escape
// sequence from key_sequences(). 0 when unknown. This is what curses and the
// tables above do together, in one pure function.
int decode_sequence(std::string_view bytes);

// The starts of a terminal's mouse reports: the
// SGR encoding (mode 1006) "ESC [ < b ; x ; y" and M (m when a button came up),
// and the older X10 encoding "ESC [ M" and three bytes, each 32 + a number.
constexpr std::string_view kMouseSgrPrefix = "\x1b[<";
constexpr std::string_view kMouseX10Prefix = "\x1b[M";
constexpr int kMouseSgrCode = kPrivateKeyBase + 0x800;
constexpr int kMouseX10Code = kPrivateKeyBase + 0x801;
// Longest SGR report read before it is dropped as garbage.
constexpr std::size_t kMouseReportMax = 32;

// A whole mouse report (prefix included) to its event; nothing for bytes that
// are not a well-formed report or report what this layer has no use for (a
// sideways wheel, the extra buttons 8 to 11).
std::optional<screen::MouseEvent> decode_mouse(std::string_view bytes);

}  // namespace terminal
