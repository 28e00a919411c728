#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte but 0 (a blank, as the space) comes back from its UTF-8 form as
// itself, and ASCII stands for itself.
TEST(CodePage437, EveryByteComesBackFromItsUnicodeForm) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(screen::cp437(screen::to_utf8(byte)), byte) << "byte " << b;
    }
    EXPECT_EQ(screen::to_utf8(std::string(1, '\0')), " ");
    EXPECT_EQ(screen::cp437("Loan 1-2-3"), "Loan 1-2-3");
}

TEST(CodePage437, BoxDrawingAndUnknownCharacters) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"─┌┐└┘│", "\xC4\xDA\xBF\xC0\xD9\xB3"},
        {"═╔╗╚╝║", "\xCD\xC9\xBB\xC8\xBC\xBA"},
        {"░▒▓█", "\xB0\xB1\xB2\xDB"},
        {"½ ¼ ²", "\xAB \xAC \xFD"},
        {"€", "?"},       // no form in the code page
        {"\xFF", "?"},    // not UTF-8 at all
        {"a\xE2\x94", "a?"},  // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(screen::cp437(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
