#pragma once

namespace values {

// The first 15 significant digits of |value| (finite, not zero) as printf's
// "%.14e" gives them, rounded from the exact binary value to nearest, ties to
// even: writes the 15 digit characters to `digits` and gives the decimal
// exponent of the first (1234.5 gives "123450000000000" and 3). Exact integer
// arithmetic for the usual magnitudes, std::to_chars for the rest.
int significant_digits(double value, char (&digits)[15]);

}  // namespace values
