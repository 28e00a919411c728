#pragma once

#include <string>
#include <string_view>

namespace screen {

// Code page 437 <-> Unicode. The program keeps every text as code-page-437
// bytes; source code writes the box-drawing texts in UTF-8 and converts them.
char32_t cp437_to_unicode(unsigned char byte);
// UTF-8 text to code-page-437 bytes; characters with no code-page-437 form become '?'.
std::string cp437(std::string_view utf8);
// Code-page-437 bytes to UTF-8.
std::string to_utf8(std::string_view cp437_bytes);

// One UTF-8 character at text[i], advancing i past it; malformed bytes give U+FFFD.
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
// Appends one character as UTF-8.
void append_utf8(char32_t cp, std::string& out);

}  // namespace screen
