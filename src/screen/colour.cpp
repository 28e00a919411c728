/*
 * Turns colour strings into attribute bytes: foreground in the low three bits, 0x08 for bright,
 * background from bit 4 and 0x80 for blink. parse_colour() splits the text at commas and hands
 * each pair that is not blank to parse_pair(), which gets both halves from colour_code().
 */
#include "screen/colour.h"

#include <cctype>
#include <vector>

namespace screen {

namespace {

int colour_code(std::string_view name) {
    std::string up;
    for (char c : name)
        if (std::isalpha(static_cast<unsigned char>(c)))
            up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Letters in any order name the same colour: B (1), G (2), R (4) add up.
    if (up.empty() || up == "N") return 0;
    if (up == "W") return 7;
    // Other letters add nothing, and repeats change nothing; "GR" and "RG" both give 2 | 4 = 6.
    int code = 0;
    for (char c : up) {
        if (c == 'B')
            code |= 1;
        else if (c == 'G')
            code |= 2;
        else if (c == 'R')
            code |= 4;
        else if (c == 'W')
            code |= 7;
    }
    return code;
}

}  // namespace

std::uint8_t parse_pair(std::string_view pair) {
    bool bright = pair.find('+') != std::string_view::npos;
    bool blink = pair.find('*') != std::string_view::npos;
    auto slash = pair.find('/');
    std::string_view fg = pair.substr(0, slash);
    std::string_view bg =
        slash == std::string_view::npos ? std::string_view{} : pair.substr(slash + 1);
    // "W+/B" gives 7 | 0x10 | 0x08 = 0x1F; colour_code() skips the plus sign itself.
    int attr = colour_code(fg) | (colour_code(bg) << 4);
    if (bright) attr |= 0x08;
    if (blink) attr |= 0x80;
    return static_cast<std::uint8_t>(attr);
}

ColourSpec parse_colour(std::string_view text, const ColourSpec& old) {
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return parse_colour(kDefaultColour, ColourSpec{});
    ColourSpec out = old;
    // Position alone decides the slot, so this order must match the order of pairs in the string.
    std::uint8_t* slots[5] = {&out.standard, &out.enhanced, &out.border, &out.background,
                              &out.unselected};
    std::size_t start = 0;
    for (int k = 0; k < 5 && start <= text.size(); ++k) {
        auto comma = text.find(',', start);
        std::string_view pair = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // In ",N/W" the first pair is blank, so standard keeps its old value and enhanced becomes
        // 0x70.
        if (pair.find_first_not_of(' ') != std::string_view::npos) *slots[k] = parse_pair(pair);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

}  // namespace screen
