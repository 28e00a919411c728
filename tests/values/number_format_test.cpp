/*
 * Checks how numbers and texts are turned into fixed-width display strings. Rounding comes first,
 * because the other number forms depend on it: a value is rounded, then measured against its
 * width, and asterisks appear if it does not fit. After that come numbers and texts shaped by a
 * picture, the str form with an explicit width, and the display form without a template. Each
 * group has a case struct, a stream operator for messages, a parameterised test and one or more
 * tables of expected strings.
 */
#include "values/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace {

using values::display_number;
using values::round_shown;
using values::str;
using values::transform;

// Padding is written as a count, so that the expected widths below can be added up instead of
// counting spaces inside a literal.
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

// --- rounding -------------------------------------------------------------

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

// GoogleTest also uses this operator to print the parameter itself; without it a failing case
// would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const RoundCase& c) {
    return os << c.value << " to " << c.decimals;
}

// The empty class only ties the parameter type to the suite name that TEST_P and
// INSTANTIATE_TEST_SUITE_P share. Instantiated tests run as Cases/RoundShown, while a plain TEST
// of the same name runs as RoundShown, which matters for test filters.
class RoundShown : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundShown, RoundsHalfAwayFromZeroAtFifteenDigits) {
    const RoundCase& c = GetParam();
    // Exact equality is intended: the result has to be the very double that the expected literal
    // denotes, not merely one near it.
    EXPECT_EQ(round_shown(c.value, c.decimals), c.expected) << c;
}

// 2.675 is stored as 2.67499999999999982..., so rounding the stored value would give 2.67. Read at
// 15 digits it is 2.67500000000000, a true half, and goes to 2.68. By contrast 2.674999 is still
// below the half at 15 digits and stays at 2.67.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundShown,
    ::testing::Values(
        // Binary values just below the half: read at 15 digits they are the half.
        RoundCase{2.675, 2, 2.68}, RoundCase{1.005, 2, 1.01}, RoundCase{0.285, 2, 0.29},
        RoundCase{1.45, 1, 1.5}, RoundCase{-2.675, 2, -2.68}, RoundCase{-1.005, 2, -1.01},
        // Exact halves go away from zero, not to even.
        RoundCase{0.125, 2, 0.13}, RoundCase{0.5, 0, 1.0}, RoundCase{1.5, 0, 2.0},
        RoundCase{2.5, 0, 3.0}, RoundCase{-0.5, 0, -1.0}, RoundCase{-2.5, 0, -3.0},
        RoundCase{0.005, 2, 0.01},
        // Below the half, and values far below the last place.
        RoundCase{0.0049, 2, 0.0}, RoundCase{2.674999, 2, 2.67}, RoundCase{1e-300, 2, 0.0},
        // Schedule figures and large amounts.
        RoundCase{733.764573879378, 2, 733.76}, RoundCase{99164.636019029, 2, 99164.64},
        RoundCase{99999999999.99, 2, 99999999999.99}, RoundCase{99999999999.995, 2, 100000000000.0},
        RoundCase{1e20, 2, 1e20}, RoundCase{123456.0, 0, 123456.0}, RoundCase{9.995, 2, 10.0}));

TEST(RoundShown, ZeroResultIsPositiveZero) {
    for (double v : {-0.000000001, -0.004, -0.0, 0.0}) {
        const double r = round_shown(v, 2);
        EXPECT_EQ(r, 0.0) << v;
        // -0.0 compares equal to 0.0, so the EXPECT_EQ above cannot see a negative zero; only the
        // sign bit can. A leftover sign could show up as a minus in front of 0.00.
        EXPECT_FALSE(std::signbit(r)) << v;
    }
}

// --- numbers with a picture -----------------------------------------------

struct PictureCase {
    double value;
    const char* picture;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const PictureCase& c) {
    return os << c.value << " with \"" << c.picture << "\"";
}

// One suite serves two tables, so each instantiation needs its own prefix, Dollar or Templates.
class NumberPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(NumberPicture, Formats) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(transform(c.value, c.picture), c.expected) << c;
}

// The dollar picture is 17 characters wide.
const char* const kDollar = "@B 99,999,999,999.99";

// With @B the number moves to the left and the blanks go to the end: 99,164.64 has 9 characters,
// so 8 blanks bring it to 17. A number that is too wide turns each digit position into an asterisk
// but keeps commas and point. The sign needs a place as well, so -99999999999 overflows although
// its eleven digits alone would fit.
INSTANTIATE_TEST_SUITE_P(
    Dollar, NumberPicture,
    ::testing::Values(PictureCase{99164.636019029, kDollar, "99,164.64" + blanks(8)},
                      PictureCase{99999999999.99, kDollar, "99,999,999,999.99"},
                      PictureCase{100000000000.0, kDollar, "**,***,***,***.**"},
                      // Rounds up into a twelfth whole digit: too wide.
                      PictureCase{99999999999.995, kDollar, "**,***,***,***.**"},
                      PictureCase{-99999999999.0, kDollar, "**,***,***,***.**"},
                      PictureCase{-1234.5, kDollar, "-1,234.50" + blanks(8)},
                      PictureCase{-0.000000001, kDollar, "0.00" + blanks(13)},
                      PictureCase{0.0, kDollar, "0.00" + blanks(13)},
                      PictureCase{0.125, kDollar, "0.13" + blanks(13)},
                      PictureCase{1000000.0, kDollar, "1,000,000.00" + blanks(5)}));

// Without @B the number is right-aligned in the template. A minus sign uses up a free position:
// -5.5 in 99.99 becomes -5.50, but -12.3 would need six characters where there are five and is
// starred. Rounding comes before the width test, so 99.995 turns into 100.00 and no longer fits
// 99.99.
INSTANTIATE_TEST_SUITE_P(
    Templates, NumberPicture,
    ::testing::Values(
        PictureCase{1234.0, "999,999,999", "      1,234"},
        PictureCase{1234.5, "999,999,999", "      1,235"},
        PictureCase{999999999.0, "999,999,999", "999,999,999"},
        PictureCase{1000000000.0, "999,999,999", "***,***,***"},
        PictureCase{12.0, "999,999,999", "         12"}, PictureCase{8.5, "99.99", " 8.50"},
        PictureCase{12.345, "99.99", "12.35"}, PictureCase{0.5, "99.99", " 0.50"},
        PictureCase{99.995, "99.99", "**.**"}, PictureCase{-5.5, "99.99", "-5.50"},
        PictureCase{-12.3, "99.99", "**.**"}, PictureCase{360.0, "999.99", "360.00"},
        PictureCase{900.5, "999.99", "900.50"}, PictureCase{100000.0, "999999999", "   100000"},
        PictureCase{0.0, "999999999", "        0"}, PictureCase{2.5, "999999999", "        3"},
        PictureCase{-2.5, "999999999", "       -3"}, PictureCase{30.0, "9999", "  30"},
        PictureCase{10958.0, "9999", "****"}, PictureCase{12.0, "999", " 12"},
        PictureCase{12.5, "99,999,999.99", "        12.50"},
        PictureCase{-123.0, "99,999,999.99", "      -123.00"},
        PictureCase{-1234.0, "99,999,999.99", "    -1,234.00"},
        // The sign takes the blanked separator next to the first digit.
        PictureCase{-999.0, "9,999", " -999"},
        // "#" is a digit position as "9" is.
        PictureCase{100000.0, "@B ##,###,###,###.##", "100,000.00" + blanks(7)},
        PictureCase{-0.000000001, "##,###.##", "     0.00"},
        PictureCase{733.764573879378, "@B 999,999,999.99", "733.76" + blanks(8)},
        PictureCase{1000.0, "@B 9,999,999.99", "1,000.00" + blanks(4)},
        PictureCase{216000.0, "@B 999,999,999.99", "216,000.00" + blanks(4)},
        // No whole positions: no leading zero; no room for a sign.
        PictureCase{0.5, ".99", ".50"}, PictureCase{-0.5, ".99", ".**"},
        // Functions alone: the number as it shows without a template.
        PictureCase{5.0, "@!", "         5.00"}, PictureCase{5.0, "@B", "5.00" + blanks(9)}));

// A template with more decimal places than a double has digits: zeros after
// the digits there are (found by fuzzing: the digits were read past their end).
TEST(NumberPicture, MoreDecimalPlacesThanKeptAreZeros) {
    // Each result has to fill all 70 places: 0.5 has one decimal digit and 69 zeros, -1.25 has two
    // and 68 zeros. The second template has two whole positions, which leaves one for the sign.
    const std::string places(70, '9');
    EXPECT_EQ(transform(0.5, "9." + places), "0.5" + std::string(69, '0'));
    EXPECT_EQ(transform(-1.25, "99." + places), "-1.25" + std::string(68, '0'));
}

TEST(NumberPicture, NotFiniteIsAsterisks) {
    // NaN and infinity have no digits to show, so they take the same form as a number that is too
    // wide, with the separators kept.
    EXPECT_EQ(transform(std::numeric_limits<double>::quiet_NaN(), "99.99"), "**.**");
    EXPECT_EQ(transform(std::numeric_limits<double>::infinity(), "999,999"), "***,***");
}

// --- str ------------------------------------------------------------------

struct StrCase {
    double value;
    int width;
    int decimals;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const StrCase& c) {
    return os << "str(" << c.value << ", " << c.width << ", " << c.decimals << ")";
}

class Str : public ::testing::TestWithParam<StrCase> {};

TEST_P(Str, RightAlignsRoundedNumber) {
    const StrCase& c = GetParam();
    // Unlike a picture, a number that is too wide here gives a solid run of asterisks, with no
    // point kept, because there is no template to follow.
    EXPECT_EQ(str(c.value, c.width, c.decimals), c.expected) << c;
}

// The whole text counts against the width, sign and point included. At width 11, -9999999.99 fits
// exactly, while -99999999.99 has 12 characters and is starred. 99999999.995 is starred too, since
// it first rounds up to 100000000.00.
INSTANTIATE_TEST_SUITE_P(
    Cases, Str,
    ::testing::Values(
        StrCase{1234567.0, 5, 2, "*****"}, StrCase{100.0, 5, 2, "*****"},
        StrCase{12.5, 5, 2, "12.50"}, StrCase{8.0, 5, 2, " 8.00"}, StrCase{99.59, 5, 2, "99.59"},
        StrCase{360.0, 6, 2, "360.00"}, StrCase{12.0, 4, 0, "  12"},
        StrCase{12.0, 8, 2, "   12.00"}, StrCase{216.0, 12, 2, "      216.00"},
        StrCase{0.5, 5, 2, " 0.50"}, StrCase{-0.000000001, 11, 2, "       0.00"},
        StrCase{-2.675, 11, 2, "      -2.68"}, StrCase{2.675, 11, 2, "       2.68"},
        StrCase{99999999.99, 11, 2, "99999999.99"}, StrCase{99999999.995, 11, 2, "***********"},
        StrCase{-9999999.99, 11, 2, "-9999999.99"}, StrCase{-99999999.99, 11, 2, "***********"},
        StrCase{2.5, 11, 0, "          3"}, StrCase{100000.4, 11, 0, "     100000"},
        StrCase{std::numeric_limits<double>::quiet_NaN(), 5, 2, "*****"}));

// --- display without a template -------------------------------------------

struct DisplayCase {
    double value;
    int decimals;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const DisplayCase& c) {
    return os << c.value << " with " << c.decimals;
}

class DisplayNumber : public ::testing::TestWithParam<DisplayCase> {};

// The whole part, sign included, gets 10 places if it fits and otherwise 20; the point and
// decimals come on top of that.
TEST_P(DisplayNumber, WholePartInTenOrTwentyPlaces) {
    const DisplayCase& c = GetParam();
    EXPECT_EQ(display_number(c.value, c.decimals), c.expected) << c;
}

// -1234567890 has ten digits, but the sign makes eleven characters, so it moves to 20 places with
// 9 blanks in front. 9999999999.995 gets there by rounding up to eleven digits. 1e20 has 21 digits
// and exceeds even that, giving 20 + 1 + 2 = 23 asterisks. With 0 decimals the point is dropped as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayNumber,
    ::testing::Values(DisplayCase{733.764573879378, 2, "       733.76"},
                      DisplayCase{0.0, 2, "         0.00"}, DisplayCase{-5.0, 2, "        -5.00"},
                      DisplayCase{-0.000000001, 2, "         0.00"},
                      DisplayCase{2.675, 2, "         2.68"},
                      DisplayCase{1234567890.0, 2, "1234567890.00"},
                      DisplayCase{12345678901.0, 2, blanks(9) + "12345678901.00"},
                      DisplayCase{-1234567890.0, 2, blanks(9) + "-1234567890.00"},
                      DisplayCase{9999999999.995, 2, blanks(9) + "10000000000.00"},
                      DisplayCase{1e20, 2, std::string(23, '*')}, DisplayCase{5.0, 0, "         5"},
                      DisplayCase{5.5, 0, "         6"}, DisplayCase{1.25, 3, "         1.250"}));

// --- texts ----------------------------------------------------------------

struct TextCase {
    const char* text;
    const char* picture;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) {
    return os << "\"" << c.text << "\" with \"" << c.picture << "\"";
}

class TextPicture : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPicture, Formats) {
    const TextCase& c = GetParam();
    // The string_view makes this the text form of transform, as opposed to the double passed in
    // NumberPicture.
    EXPECT_EQ(transform(std::string_view(c.text), c.picture), c.expected) << c;
}

// A template also fixes the length: "ab" is padded to the four places of XXXX, and "abcdef" is cut
// to the three of XXX. In a template, ! raises only the character at its own position, so "abc"
// with !XX gives "Abc", whereas the function @! raises the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, TextPicture,
                         ::testing::Values(TextCase{"y", "@!", "Y"}, TextCase{"n", "@!", "N"},
                                           TextCase{"loan1.prn", "@!", "LOAN1.PRN"},
                                           // Functions alone keep the length, blanks included.
                                           TextCase{"ab  ", "@!", "AB  "}, TextCase{"", "@!", ""},
                                           TextCase{"Mixed", "@B", "Mixed"},
                                           // Bytes outside ASCII letters are left alone.
                                           TextCase{"caf\x82 1", "@!", "CAF\x82 1"},
                                           // A template maps text characters position by position.
                                           TextCase{"abc", "!XX", "Abc"},
                                           TextCase{"ab", "@! XXXX", "AB  "},
                                           TextCase{"555-1234", "999-9999", "555-1234"},
                                           TextCase{"abcdef", "XXX", "abc"}));

TEST(Trim, RemovesBlanksOnly) {
    EXPECT_EQ(values::trim("  a b  "), "a b");
    EXPECT_EQ(values::ltrim("  a b  "), "a b  ");
    EXPECT_EQ(values::rtrim("  a b  "), "  a b");
    // Tabs and line feeds do not count as blanks: only the final space goes, and the tab in front
    // stays.
    EXPECT_EQ(values::trim("\ta\n "), "\ta\n");
    EXPECT_EQ(values::trim("   "), "");
    EXPECT_EQ(values::ltrim(""), "");
}

}  // namespace
