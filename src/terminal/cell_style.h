#pragma once

#include <cstdint>

// How a PC text attribute shows on a curses terminal.
namespace terminal {

// A BIOS colour (0-15: blue is 1, red 4) as the curses/ANSI colour of the same
// look (red is 1, blue 4); the bright bit stays bit 3.
constexpr int ansi_colour(int bios) {
    return (bios & 0x0A) | ((bios & 1) << 2) | ((bios & 4) >> 2);
}

struct CellStyle {
    int fg = -1, bg = -1;  // curses colour numbers; -1 without colours
    bool bold = false, blink = false, reverse = false, underline = false;
    bool hidden = false;  // monochrome black on black: nothing shows
    bool operator==(const CellStyle&) const = default;
};

// `colours` is the terminal's COLORS (8, 16, 256, ...), or 0 for a display shown
// without colours (a monochrome terminal or NO_COLOR). With 16 colours or more
// the bright foreground is colours 8-15; with 8 it is bold. The top bit blinks.
// Without colours the attribute reads as a monochrome adapter's: a background
// reverses, foreground 1 (blue) underlines, bright is bold.
CellStyle cell_style(std::uint8_t attr, int colours);

}  // namespace terminal
