#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

// A colour string parsed into its five attributes: standard, enhanced (highlight,
// field being edited), border, background, unselected fields.
struct ColourSpec {
    std::uint8_t standard = 0x07;
    std::uint8_t enhanced = 0x70;
    std::uint8_t border = 0x00;
    std::uint8_t background = 0x00;
    std::uint8_t unselected = 0x70;
    bool operator==(const ColourSpec&) const = default;
};

// The default colours, "W/N,N/W,N,N,N/W".
inline constexpr std::string_view kDefaultColour = "W/N,N/W,N,N,N/W";

// Parses up to five comma-separated "fg/bg" pairs over `old`: an empty pair keeps
// the old attribute; the empty string gives the default colours. Colours: N B G BG
// R RB GR W; "+" anywhere in a pair brightens the foreground, "*" makes it blink.
// A pair without "/" has a black background.
ColourSpec parse_colour(std::string_view text, const ColourSpec& old = ColourSpec{});

// One "fg/bg" pair as an attribute byte.
std::uint8_t parse_pair(std::string_view pair);

}  // namespace screen
