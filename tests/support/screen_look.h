#pragma once

#include <cstdint>
#include <string>

// What the screens look like to a test: the attributes of the colour set on a
// colour display, and the line characters the screens draw with.
namespace testing_support::look {

constexpr std::uint8_t kNormal = 0x1E;   // MNORMAL standard, GR+/B
constexpr std::uint8_t kBar = 0x4F;      // MNORMAL enhanced, W+/R: a menu's bar, a field edited
constexpr std::uint8_t kTitle = 0x78;    // N/W+: dark grey on white
constexpr std::uint8_t kChoice = 0x3F;   // MCHOICE standard, W+/BG+
constexpr std::uint8_t kWarning = 0x0E;  // BLKYEL standard, yellow on black
constexpr std::uint8_t kLegend = 0x4E;   // GR+/R, the header's key legend
constexpr std::uint8_t kShadow = 0x08;   // a pop-up's shadow, dark grey on black
constexpr std::uint8_t kMessage = 0x5F;  // MMESS1 standard, W+/RB

// n single horizontal lines "─", as the screens' figure lines draw them (UTF-8).
inline std::string dashes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "─";
    return s;
}

}  // namespace testing_support::look
