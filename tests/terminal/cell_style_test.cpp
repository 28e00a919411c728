#include "terminal/cell_style.h"

#include <gtest/gtest.h>

#include "terminal/acs_fallback.h"

namespace {

using terminal::ansi_colour;
using terminal::cell_style;
using terminal::CellStyle;

TEST(CellStyle, BiosColoursTakeTheirAnsiNumbers) {
    // BIOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 white.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int b = 0; b < 16; ++b) EXPECT_EQ(ansi_colour(b), ansi[b]) << b;
}

struct StyleCase {
    unsigned attr;
    int colours;
    CellStyle want;
};

TEST(CellStyle, AttributesOnEachKindOfTerminal) {
    const StyleCase cases[] = {
        // Bright white on blue: colour 15 with 16 colours or more, bold white with 8.
        {0x1F, 256, {15, 4, false, false, false, false, false}},
        {0x1F, 16, {15, 4, false, false, false, false, false}},
        {0x1F, 8, {7, 4, true, false, false, false, false}},
        // Red on blue swaps both numbers.
        {0x14, 256, {1, 4, false, false, false, false, false}},
        // Blinking yellow on black.
        {0x8E, 256, {11, 0, false, true, false, false, false}},
        {0x8E, 8, {3, 0, true, true, false, false, false}},
        // Green on brown.
        {0x62, 8, {2, 3, false, false, false, false, false}},
        // Monochrome: a background reverses, blue underlines, bright is bold,
        // black on black shows nothing.
        {0x07, 0, {-1, -1, false, false, false, false, false}},
        {0x70, 0, {-1, -1, false, false, true, false, false}},
        {0x1F, 0, {-1, -1, true, false, true, false, false}},
        {0x0F, 0, {-1, -1, true, false, false, false, false}},
        {0x01, 0, {-1, -1, false, false, false, true, false}},
        {0x87, 0, {-1, -1, false, true, false, false, false}},
        {0x00, 0, {-1, -1, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        const auto got = cell_style(static_cast<std::uint8_t>(c.attr), c.colours);
        EXPECT_EQ(got, c.want) << std::hex << c.attr << " on " << std::dec << c.colours
                               << " colours: fg " << got.fg << " bg " << got.bg << " bold "
                               << got.bold << " reverse " << got.reverse;
    }
}

TEST(AcsFallback, LinesCornersAndShades) {
    using terminal::acs_letter;
    EXPECT_EQ(acs_letter(0xDA), 'l');  // single upper-left corner
    EXPECT_EQ(acs_letter(0xC9), 'l');  // double upper-left corner falls back to single
    EXPECT_EQ(acs_letter(0xBC), 'j');
    EXPECT_EQ(acs_letter(0xCD), 'q');
    EXPECT_EQ(acs_letter(0xBA), 'x');
    EXPECT_EQ(acs_letter(0xCE), 'n');
    EXPECT_EQ(acs_letter(0xB1), 'a');
    EXPECT_EQ(acs_letter(0x18), '-');
    EXPECT_EQ(acs_letter('A'), 0);
    EXPECT_EQ(acs_letter(0x82), 0);
}

}  // namespace
