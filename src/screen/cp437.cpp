/*
 * Converts text between code-page-437 bytes and UTF-8 by way of Unicode code points. One set of
 * tables built at compile time serves both directions: to_utf8 indexes it by byte and encodes the
 * code point found, while cp437 decodes a character and looks its code point up by binary search.
 * A character the table lacks, or a malformed one, becomes '?'.
 */
#include "screen/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace screen {

namespace {

// The 256 characters of code page 437, 16 to a line, as UTF-8. Byte 0 shows as a
// blank; 0x20-0x7E are ASCII.
constexpr const char* kTable[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno",  "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»",  "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩",  "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

}  // namespace

// The leading byte tells how many bytes follow, each of which carries six bits: U+2502 (│) falls
// in the three-byte range and gives E2 94 82.
void append_utf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Both directions, worked out as the program is compiled: the way back is
// sorted by code point, and a code point that two bytes show goes to the lower.
struct Tables {
    std::array<char32_t, 256> to_unicode{};
    std::array<std::pair<char32_t, unsigned char>, 255> to_cp437{};
};

constexpr Tables make_tables() {
    Tables t;
    std::size_t n = 0;
    for (int line = 0; line < 16; ++line) {
        std::string_view s = kTable[line];
        std::size_t i = 0;
        for (int k = 0; k < 16; ++k) {
            char32_t cp = decode_utf8(s, i);
            auto byte = static_cast<unsigned char>(line * 16 + k);
            t.to_unicode[byte] = cp;
            // Byte 0 stays out of the way back, since its blank is the same character as byte
            // 0x20; the other 255 bytes fill to_cp437 exactly.
            if (byte != 0) t.to_cp437[n++] = {cp, byte};
        }
    }
    std::sort(t.to_cp437.begin(), t.to_cp437.end());
    return t;
}

constexpr Tables kTables = make_tables();

}  // namespace

char32_t cp437_to_unicode(unsigned char byte) {
    return kTables.to_unicode[byte];
}

std::string cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto& map = kTables.to_cp437;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decode_utf8(utf8, i);
        // Control characters pass unchanged too: a newline stays 0x0A, though to_utf8 turns that
        // byte into ◙.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        // The probe's byte 0 sorts ahead of the entries for the same code point, so the search
        // lands on the lowest byte: é (U+00E9) finds 0x82.
        auto it = std::lower_bound(map.begin(), map.end(), std::pair<char32_t, unsigned char>{cp, 0});
        out += it == map.end() || it->first != cp ? '?' : static_cast<char>(it->second);
    }
    return out;
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) append_utf8(cp437_to_unicode(static_cast<unsigned char>(c)), out);
    return out;
}

}  // namespace screen
