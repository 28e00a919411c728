#include "terminal/cell_style.h"

namespace terminal {

CellStyle cell_style(std::uint8_t attr, int colours) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    CellStyle s;
    s.blink = (attr & 0x80) != 0;
    if (colours <= 0) {
        if ((fg & 0x07) == 0 && bg == 0) {
            s.hidden = true;
            return s;
        }
        s.bold = (fg & 0x08) != 0;
        // Background wins over underline: 70h is reversed, 01h underlined and 07h plain.
        if (bg != 0)
            s.reverse = true;
        else if ((fg & 0x07) == 1)
            s.underline = true;
        return s;
    }
    s.bg = ansi_colour(bg);
    if (colours >= 16) {
        s.fg = ansi_colour(fg);
    } else {
        // Attribute 0Ch gives colour 1 with bold here, but colour 9 without bold on 16 colours.
        s.fg = ansi_colour(fg & 0x07);
        s.bold = (fg & 0x08) != 0;
    }
    return s;
}

}  // namespace terminal
