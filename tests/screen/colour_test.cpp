/*
 * Checks how colour strings become screen attributes: a single pair gives one byte, and a
 * comma-separated string gives five, in the order standard, enhanced, border, background,
 * unselected. parse_colour can take an earlier ColourSpec as its second argument, and the cases
 * settle when pairs of that one survive and when the default replaces them. The last test puts the
 * program's own colour strings through the same parser.
 */
#include "screen/colour.h"

#include <gtest/gtest.h>

#include "shell/colour_set.h"

namespace {

using screen::ColourSpec;
using screen::parse_colour;
using screen::parse_pair;

struct PairCase {
    const char* pair;
    std::uint8_t attr;
};

class ColourPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ColourPair, GivesTheAttribute) {
    EXPECT_EQ(parse_pair(GetParam().pair), GetParam().attr) << GetParam().pair;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ColourPair,
    ::testing::Values(PairCase{"W/N", 0x07}, PairCase{"N/W", 0x70}, PairCase{"B/N", 0x01},
                      PairCase{"G/N", 0x02}, PairCase{"BG/N", 0x03}, PairCase{"R/N", 0x04},
                      PairCase{"RB/N", 0x05}, PairCase{"GR/N", 0x06},
                      // "+" anywhere in the pair brightens the foreground only.
                      PairCase{"GR+/N", 0x0E}, PairCase{"GR+/N+", 0x0E}, PairCase{"GR/N+", 0x0E},
                      PairCase{"N/W+", 0x78}, PairCase{"W+/BG+", 0x3F},
                      // "*" blinks, wherever it stands.
                      PairCase{"W*/R", 0xC7}, PairCase{"W/R*", 0xC7}, PairCase{"GR+*/B", 0x9E},
                      // Lower case letters and a lone foreground (black background).
                      PairCase{"w+/b", 0x1F}, PairCase{"B", 0x01}));

TEST(ColourString, EmptyStringGivesTheDefaultWhateverWasSetBefore) {
    // This string differs from the default in all five pairs, so one carried over by mistake would
    // show.
    ColourSpec old = parse_colour("GR+/B,W+/R,B,B,B");
    ColourSpec def = parse_colour("", old);
    EXPECT_EQ(def, parse_colour("W/N,N/W,N,N,N/W"));
    EXPECT_EQ(def.standard, 0x07);
    EXPECT_EQ(def.enhanced, 0x70);
    EXPECT_EQ(def.border, 0x00);
    EXPECT_EQ(def.background, 0x00);
    EXPECT_EQ(def.unselected, 0x70);
}

TEST(ColourString, EmptyOrMissingPairsKeepTheOldOnes) {
    const ColourSpec old = parse_colour("W/N,N/W,B/N,G/N,R/N");
    // ",W+/R" keeps the old standard 0x07 and sets enhanced to 0x40 + 0x0F = 0x4F. A pair holding
    // only a space counts as empty, as the last case shows.
    struct Case {
        const char* text;
        ColourSpec want;
    } cases[] = {
        {",W+/R", {0x07, 0x4F, 0x01, 0x02, 0x04}},
        {"GR+/B", {0x1E, 0x70, 0x01, 0x02, 0x04}},
        {",,,,W+/BG+", {0x07, 0x70, 0x01, 0x02, 0x3F}},
        {"R/W,W/B,,R/W,R/W", {0x74, 0x17, 0x01, 0x74, 0x74}},
        {"W/B, ,GR/N", {0x17, 0x70, 0x06, 0x02, 0x04}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_colour(c.text, old), c.want) << c.text;
}

// The program's own colour set, as the screens of the program see it.
TEST(ColourString, TheProgramsColourSet) {
    const ColourSpec def = parse_colour("");
    const auto set = shell::ColourSet::for_display(true);
    struct Case {
        std::string text;
        ColourSpec want;
    } cases[] = {
        {set.MNORMAL, {0x1E, 0x4F, 0x01, 0x00, 0x70}},
        {set.BLKYEL, {0x0E, 0x4F, 0x0E, 0x0E, 0x7E}},
        {set.MPRINT, {0x74, 0x17, 0x00, 0x74, 0x74}},
        {set.MCHOICE, {0x3F, 0x4F, 0x00, 0x00, 0x3F}},
        {set.MMESS1, {0x5F, 0x4F, 0x01, 0x00, 0x70}},
        {"GR+/R", {0x4E, 0x70, 0x00, 0x00, 0x70}},
        {"W+/N,W/R", {0x0F, 0x47, 0x00, 0x00, 0x70}},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_colour(c.text, def), c.want) << c.text;
    const auto mono = shell::ColourSet::for_display(false);
    EXPECT_EQ(parse_colour(mono.MNORMAL, def), def);
}

}  // namespace
