#pragma once

#include <cstdint>

namespace terminal {

// The VT100 line-drawing letter (the terminfo `acsc` key: 'q' horizontal line,
// 'l' upper-left corner, ...) that best shows a code-page-437 character on a
// terminal without Unicode, or 0 when there is none. Double lines fall back to
// single ones, shades to the board characters, arrows to the arrow set.
char acs_letter(std::uint8_t cp437_byte);

}  // namespace terminal
