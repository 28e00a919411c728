#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace values {

// Rounds half away from zero to `decimals` places, after first reading the value
// to 15 significant digits as spreadsheets do (so 2.675 rounds to 2.68). A result
// that is zero is +0.0, never -0.0.
double round_shown(double value, int decimals);

// A number formatted with a picture template:
//   "9" / "#"  a digit position (leading positions blank),
//   ","        thousands separator, blank when no digit stands to its left,
//   "."        the decimal point,
//   "@B"       function: left-justify the result (blanks moved to the end),
//   "@!"       function: upper case (no effect on numbers).
// Example pictures: "@B 99,999,999,999.99", "999,999,999", "99.99", "999999999".
// Functions come first and end at a blank: "@B 999.99". The decimals are the
// digit positions after the point; without a point the value is rounded whole.
// A whole part of zero shows as "0" (" 0.50"). A negative value has its "-" just
// left of its first digit, and the sign needs a digit position of its own. A value
// too wide for the template (sign included) shows as asterisks in every digit
// position, separators and point kept: "**,***,***,***.**". A value that rounds
// to zero shows without a minus sign. Other template characters show as they are.
// A picture of functions only shows the number as display_number(value, 2) does.
std::string transform(double value, std::string_view picture);

// A text formatted with a picture: "@!" upper-cases the ASCII letters, "@B" has
// no effect. Functions alone keep the text's length. With a template the result
// is as long as the template, and each position shows the text's character at
// that position ("!" upper-cases it; blank past the end of the text) or, for a
// character that is no placeholder (9 # X A N ! L Y), that template character.
std::string transform(std::string_view text, std::string_view picture);

// A number right-aligned in `width` characters with `decimals` decimals (0: no
// decimal point), rounded as round_shown does; asterisks across the width when
// it does not fit, and an empty text for a width below 1.
std::string str(double value, int width, int decimals);

// The number as str() shows it, without the padding ("-1234.50"), appended to
// `out`; nothing for a value that is not finite. Allocates only to grow `out`.
void append_plain(std::string& out, double value, int decimals);

// The whole units of 10^-decimals in |value| as every function here rounds it,
// computed in integers, when that is quick and sure: false for a value out of
// range (10^13 units and more, not finite, decimals above 15) or so near a
// half unit that its 15 significant digits decide. Each function above takes
// this way first and the digits' way otherwise; both give the same bytes.
bool quick_units(double value, int decimals, std::uint64_t& units);
// The number as append_plain writes it, put at `out` (room for 40 bytes) when
// quick_units takes it: gives the end of what was written, or null (nothing
// written) when the digits' way must decide.
char* put_quick_plain(char* out, double value, int decimals);
// append_plain by the digits' way alone: what the quick way must equal.
void append_plain_exact(std::string& out, double value, int decimals);

// A number shown without a template: the whole part right-aligned in 10 places
// (20 when it does not fit in 10), then "." and `decimals` decimals when
// decimals > 0. Too wide even for 20: asterisks across all 20 + 1 + decimals.
std::string display_number(double value, int decimals);

// Removes blanks at both ends / at the start / at the end.
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

// `s` with blanks before it to make `width` characters; as it is when it is
// that long already.
std::string right_align(const std::string& s, std::size_t width);

}  // namespace values
