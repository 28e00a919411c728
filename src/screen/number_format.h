#pragma once

#include <string>
#include <string_view>

namespace screen {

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
// A value too wide for the template shows as asterisks in every digit position.
// A value that rounds to zero shows without a minus sign.
std::string transform(double value, std::string_view picture);

// A text formatted with a picture ("@!" upper case, "@B" no effect, template
// characters other than function letters keep the text's characters).
std::string transform(std::string_view text, std::string_view picture);

// A number right-aligned in `width` characters with `decimals` decimals (0: no
// decimal point); asterisks across the width when it does not fit.
std::string str(double value, int width, int decimals);

// A number shown without a template: the whole part right-aligned in 10 places
// (20 when it does not fit in 10), then "." and `decimals` decimals when
// decimals > 0. Too wide even for 20: asterisks.
std::string display_number(double value, int decimals);

// Removes blanks at both ends / at the start / at the end.
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

}  // namespace screen
