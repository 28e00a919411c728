#include "terminal/acs_fallback.h"

namespace terminal {

char acs_letter(std::uint8_t b) {
    switch (b) {
        case 0xB3:
        case 0xBA:
            return 'x';
        case 0xC4:
        case 0xCD:
            return 'q';
        // Single, double and the two mixed corners all become one letter, as the set has a single
        // line weight; the other corners, tees and crosses are grouped the same way. A box
        // therefore stays joined whatever its line style.
        case 0xDA:
        case 0xC9:
        case 0xD5:
        case 0xD6:
            return 'l';
        case 0xBF:
        case 0xBB:
        case 0xB8:
        case 0xB7:
            return 'k';
        case 0xC0:
        case 0xC8:
        case 0xD4:
        case 0xD3:
            return 'm';
        case 0xD9:
        case 0xBC:
        case 0xBE:
        case 0xBD:
            return 'j';
        // Tees are told apart by where the branch points: 't' right, 'u' left, 'v' up and 'w'
        // down.
        case 0xC3:
        case 0xCC:
        case 0xC6:
        case 0xC7:
            return 't';
        case 0xB4:
        case 0xB9:
        case 0xB5:
        case 0xB6:
            return 'u';
        case 0xC1:
        case 0xCA:
        case 0xCF:
        case 0xD0:
            return 'v';
        case 0xC2:
        case 0xCB:
        case 0xD1:
        case 0xD2:
            return 'w';
        case 0xC5:
        case 0xCE:
        case 0xD8:
        case 0xD7:
            return 'n';
        case 0xB0:
            return 'h';
        case 0xB1:
        case 0xB2:
            return 'a';
        // The half blocks fall back to the full block, losing their shape but still showing as
        // filled.
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF:
            return '0';
        // Solid triangles share the letter of the arrow pointing the same way.
        case 0x18:
        case 0x1E:
            return '-';
        case 0x19:
        case 0x1F:
            return '.';
        case 0x1A:
        case 0x10:
            return '+';
        case 0x1B:
        case 0x11:
            return ',';
        case 0x04:
            return '`';
        case 0xF8:
            return 'f';
        case 0xF1:
            return 'g';
        case 0x07:
        case 0xF9:
        case 0xFA:
        case 0xFE:
            return '~';
        case 0xF3:
            return 'y';
        case 0xF2:
            return 'z';
        case 0xE3:
            return '{';
        case 0x9C:
            return '}';
        // Letters, digits and other plain text end here too, so a caller must test for 0 before
        // drawing in the alternate set.
        default:
            return 0;
    }
}

}  // namespace terminal
