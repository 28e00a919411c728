#include "values/number_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "values/digit_pairs.h"
#include "values/quick_cents.h"
#include "values/significant_digits.h"

namespace values {

namespace {

// Keeps absurd decimal counts from building absurd digit strings.
constexpr int kMaxDecimals = 60;
// The digits of the largest double's whole part (10^308), and room to carry.
constexpr std::size_t kMaxWholeDigits = 310;

// A number rounded to a fixed count of decimals, kept as decimal digits so that
// no binary rounding creeps back in between rounding and display. The digits
// live in the object: rounding allocates nothing.
struct Decimal {
    bool negative = false;
    bool finite = true;
    std::size_t whole_size = 1;
    std::size_t fraction_size = 0;
    // The whole part (no leading zeros; "0" when it is zero), then exactly
    // `decimals` fraction digits.
    char digits[kMaxWholeDigits + kMaxDecimals + 1];

    std::string_view whole() const { return {digits, whole_size}; }
    std::string_view fraction() const { return {digits + whole_size, fraction_size}; }
};

int clamp_decimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

// Powers of ten a double holds exactly, for quick_units().
constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The digits of `units`, at least `at_least` of them (zeros in front), written
// to `out` (room for 20 + at_least); gives how many.
std::size_t units_digits(char* out, std::uint64_t units, std::size_t at_least) {
    static constexpr std::uint64_t kPowers[] = {10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL,
        1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
        100000000000ULL, 1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
        1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
        1000000000000000000ULL, 10000000000000000000ULL};
    std::size_t size = 1;
    while (size < 20 && units >= kPowers[size - 1]) ++size;
    size = std::max(size, at_least);
    // From the right, two digits at a time; zeros fill the rest.
    char* p = out + size;
    while (units >= 100) {
        const auto pair = static_cast<std::size_t>(units % 100) * 2;
        units /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (units >= 10) {
        *--p = kDigitPairs[units * 2 + 1];
        *--p = kDigitPairs[units * 2];
    } else {
        *--p = static_cast<char>('0' + units);
    }
    std::fill(out, p, '0');
    return size;
}

Decimal round_decimal(double value, int decimals, bool quick = true) {
    Decimal d;
    decimals = clamp_decimals(decimals);
    const auto dec = static_cast<std::size_t>(decimals);
    d.digits[0] = '0';
    if (std::uint64_t units = 0; quick && quick_units(value, decimals, units)) {
        const std::size_t size = units_digits(d.digits, units, dec + 1);
        d.whole_size = size - dec;
        d.fraction_size = dec;
        d.negative = units != 0 && value < 0.0;
        return d;
    }
    if (!std::isfinite(value)) {
        d.finite = false;
        return d;
    }
    std::fill_n(d.digits + 1, dec, '0');
    d.fraction_size = dec;
    if (value == 0.0) return d;

    // Read the value as it shows with 15 significant digits, the way a
    // spreadsheet does, so that 2.675 (stored as 2.67499999...) is 2.675.
    char sig[15];
    const int exponent = significant_digits(value, sig);

    // sig[i] stands for 10^(exponent - i); keep those down to 10^-decimals,
    // as the integer `scaled` (the rounded value times 10^decimals), written
    // from scaled[1] on so that a carry can still take scaled[0].
    char scaled[kMaxWholeDigits + kMaxDecimals + 2];
    std::size_t size = 0;
    const char* from = scaled + 1;
    const long keep = static_cast<long>(exponent) + decimals + 1;
    if (keep <= 0) {
        if (keep == 0 && sig[0] >= '5') scaled[1 + size++] = '1';
    } else if (keep >= 15) {
        std::copy_n(sig, 15, scaled + 1);
        std::fill_n(scaled + 16, static_cast<std::size_t>(keep) - 15, '0');
        size = static_cast<std::size_t>(keep);
    } else {
        size = static_cast<std::size_t>(keep);
        std::copy_n(sig, size, scaled + 1);
        if (sig[size] >= '5') {
            // Half away from zero: the magnitude rounds up.
            std::size_t i = size;
            while (i > 0 && scaled[i] == '9') scaled[i--] = '0';
            if (i == 0) {
                scaled[0] = '1';
                from = scaled;
                ++size;
            } else {
                ++scaled[i];
            }
        }
    }
    if (size == 0) return d;  // rounds to zero: no minus sign
    d.negative = value < 0.0;
    if (size <= dec) {
        d.whole_size = 1;
        d.digits[0] = '0';
        std::fill_n(d.digits + 1, dec - size, '0');
        std::copy_n(from, size, d.digits + 1 + dec - size);
    } else {
        d.whole_size = size - dec;
        std::copy_n(from, size, d.digits);
    }
    return d;
}

// The rounded number as "-123.45" (no padding) at `out`; nothing when it is
// not finite. Gives the end of what was written.
char* write_plain(char* out, const Decimal& d) {
    if (!d.finite) return out;
    if (d.negative) *out++ = '-';
    out = std::copy_n(d.digits, d.whole_size, out);
    if (d.fraction_size > 0) {
        *out++ = '.';
        out = std::copy_n(d.digits + d.whole_size, d.fraction_size, out);
    }
    return out;
}

std::string plain_text(const Decimal& d) {
    char buf[sizeof d.digits + 2];
    return std::string(buf, write_plain(buf, d));
}

// A picture split into its "@" function letters and its template.
struct Picture {
    bool left_justify = false;  // @B
    bool upper = false;         // @!
    std::string_view mask;
};

Picture split(std::string_view picture) {
    Picture p;
    if (!picture.empty() && picture[0] == '@') {
        // The function letters up to the first blank (a plain loop: these are
        // a few characters).
        std::size_t i = 1;
        for (; i < picture.size() && picture[i] != ' '; ++i) {
            p.left_justify = p.left_justify || picture[i] == 'B' || picture[i] == 'b';
            p.upper = p.upper || picture[i] == '!';
        }
        p.mask = i < picture.size() ? picture.substr(i + 1) : std::string_view{};
    } else {
        p.mask = picture;
    }
    return p;
}

bool is_digit_slot(char c) {
    return c == '9' || c == '#';
}

// Blanks moved from the front to the end, keeping the width.
std::string left_justified(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos || first == 0) return s;
    std::rotate(s.begin(), s.begin() + static_cast<long>(first), s.end());
    return s;
}

// The value in the template `mask`, written over `out`, which holds a copy of
// the mask.
void fill_template(char* out, double value, std::string_view mask) {
    // One look along the mask: the point, and the digit positions before and
    // after it.
    std::size_t point = std::string_view::npos;
    std::size_t whole_slots = 0;
    int decimals = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '.' && point == std::string_view::npos) {
            point = i;
        } else if (is_digit_slot(mask[i])) {
            if (point == std::string_view::npos)
                ++whole_slots;
            else
                ++decimals;
        }
    }
    const std::string_view whole_mask = mask.substr(0, point);
    const std::string_view fraction_mask =
        point == std::string_view::npos ? std::string_view{} : mask.substr(point + 1);

    Decimal d = round_decimal(value, decimals);
    // A template with no whole positions shows ".50", not "0.50".
    std::string_view whole = d.whole();
    if (whole == "0" && whole_slots == 0) whole = {};
    const std::size_t needed = whole.size() + (d.negative ? 1 : 0);

    if (!d.finite || needed > whole_slots) {
        // Too wide: every digit position shows an asterisk, separators and the
        // point stay where they are.
        for (std::size_t i = 0; i < mask.size(); ++i)
            if (is_digit_slot(out[i])) out[i] = '*';
        return;
    }

    // Whole part, filled from the point leftwards; a separator with no digit
    // to its left (every digit placed by the time it is reached) is blank.
    std::size_t next = whole.size();  // digits of `whole` not yet placed
    std::size_t leftmost_digit = whole_mask.size();
    for (std::size_t i = whole_mask.size(); i-- > 0;) {
        const char c = out[i];
        if (is_digit_slot(c)) {
            if (next > 0) {
                out[i] = whole[--next];
                leftmost_digit = i;
            } else {
                out[i] = ' ';
            }
        } else if (c == ',' && next == 0) {
            out[i] = ' ';
        }
    }
    if (d.negative) {
        // The sign stands just left of the first digit; that position is a
        // free digit position or a separator blanked above (the width test
        // guarantees a free digit position exists further left otherwise).
        std::size_t at = leftmost_digit;
        while (at > 0 && out[at - 1] != ' ') --at;
        if (at > 0) out[at - 1] = '-';
    }

    // Fraction digits, left to right; past the decimals kept (a template of
    // more than kMaxDecimals places) only zeros can follow.
    std::size_t taken = 0;
    for (std::size_t i = 0; i < fraction_mask.size(); ++i) {
        char& c = out[point + 1 + i];
        if (is_digit_slot(c)) c = taken < d.fraction_size ? d.fraction()[taken++] : '0';
    }
}

}  // namespace

double round_shown(double value, int decimals) {
    const Decimal d = round_decimal(value, decimals);
    if (!d.finite) return value;
    // Read back whatever the C locale's decimal point is: the terminal's
    // locale is in force while the screens run.
    char buf[sizeof d.digits + 2];
    const char* const end = write_plain(buf, d);
    double r = 0.0;
    if (std::from_chars(buf, end, r).ec == std::errc::result_out_of_range)
        r = d.negative ? -HUGE_VAL : HUGE_VAL;  // rounded up past the largest double
    return r == 0.0 ? 0.0 : r;
}

std::string transform(double value, std::string_view picture) {
    const Picture p = split(picture);
    // Functions alone: the number as it shows without a template.
    if (p.mask.empty()) {
        std::string out = display_number(value, 2);
        return p.left_justify ? left_justified(std::move(out)) : out;
    }
    if (p.mask.size() > 128) {
        std::string out(p.mask);
        fill_template(out.data(), value, p.mask);
        return p.left_justify ? left_justified(std::move(out)) : out;
    }
    // The usual picture: filled on the stack, made a string once, its blanks
    // moved to the end on the way.
    char buf[128];
    std::copy(p.mask.begin(), p.mask.end(), buf);
    fill_template(buf, value, p.mask);
    const std::size_t size = p.mask.size();
    std::size_t blanks = 0;
    if (p.left_justify)
        while (blanks < size && buf[blanks] == ' ') ++blanks;
    if (blanks == size) return std::string(buf, size);
    std::string out(size, ' ');
    std::copy(buf + blanks, buf + size, out.data());
    return out;
}

std::string transform(std::string_view text, std::string_view picture) {
    const Picture p = split(picture);
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (p.mask.empty()) {
        std::string out(text);
        if (p.upper) std::transform(out.begin(), out.end(), out.begin(), upper);
        return out;
    }
    // Each template position shows the text's character at that position; a
    // literal of the template stands in its place (the edit buffer of a field
    // works the same way, so showing a stored value again changes nothing).
    std::string out(p.mask);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char m = out[i];
        const bool slot = m == '9' || m == '#' || m == 'X' || m == 'x' || m == 'A' || m == 'a' ||
                          m == 'N' || m == 'n' || m == '!' || m == 'L' || m == 'l' || m == 'Y' ||
                          m == 'y';
        if (!slot) continue;
        const char c = i < text.size() ? text[i] : ' ';
        out[i] = (p.upper || m == '!') ? upper(c) : c;
    }
    return out;
}

std::string str(double value, int width, int decimals) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    const std::string s = plain_text(round_decimal(value, decimals));
    if (s.empty() || s.size() > w) return std::string(w, '*');
    return right_align(s, w);
}

bool quick_units(double value, int decimals, std::uint64_t& units) {
    if (decimals < 0 || decimals > 15) return false;
    const double t = std::fabs(value) * kTens[decimals];
    // Below 10^13 the fraction of t is exact and far finer than the window.
    if (!(t < 1e13)) return false;  // NaN too
    const auto whole = static_cast<std::uint64_t>(t);
    const double fraction = t - static_cast<double>(whole);
    // Reading the value to 15 significant digits first moves it by at most
    // half a unit of its 15th digit, 5e-15 of it (and t is within 2^-53 of
    // the exact product): twice that around a half leaves it to the digits.
    if (std::fabs(fraction - 0.5) <= t * 1e-14) return false;
    units = whole + (fraction > 0.5 ? 1 : 0);
    return true;
}

char* put_quick_plain(char* out, double value, int decimals) {
    if (decimals == 2)
        if (char* end = put_quick_cents(out, value)) return end;
    std::uint64_t units = 0;
    if (!quick_units(value, decimals, units)) return nullptr;
    if (units != 0 && value < 0.0) *out++ = '-';
    // Straight from the whole units: digits, and the point before the last
    // `decimals` of them (moved one place right to make room).
    const auto dec = static_cast<std::size_t>(decimals);
    const std::size_t size = units_digits(out, units, dec + 1);
    if (dec == 0) return out + size;
    char* point = out + size - dec;
    for (std::size_t k = dec; k > 0; --k) point[k] = point[k - 1];
    *point = '.';
    return out + size + 1;
}

void append_plain(std::string& out, double value, int decimals) {
    char buf[48];
    if (char* end = put_quick_plain(buf, value, decimals)) {
        out.append(buf, end);
        return;
    }
    append_plain_exact(out, value, decimals);
}

void append_plain_exact(std::string& out, double value, int decimals) {
    const Decimal d = round_decimal(value, decimals, false);
    char buf[sizeof d.digits + 2];
    out.append(buf, write_plain(buf, d));
}

std::string display_number(double value, int decimals) {
    decimals = clamp_decimals(decimals);
    const Decimal d = round_decimal(value, decimals);
    const std::size_t tail = decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0;
    const std::string whole = (d.negative ? "-" : "") + std::string(d.whole());
    if (!d.finite || whole.size() > 20) return std::string(20 + tail, '*');
    std::string out = right_align(whole, whole.size() > 10 ? 20 : 10);
    if (decimals > 0) {
        out += '.';
        out += d.fraction();
    }
    return out;
}

std::string trim(std::string_view s) {
    return ltrim(rtrim(s));
}

std::string ltrim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string{} : std::string(s.substr(first));
}

std::string rtrim(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string{} : std::string(s.substr(0, last + 1));
}

std::string right_align(const std::string& s, std::size_t width) {
    if (s.size() >= width) return s;
    return std::string(width - s.size(), ' ') + s;
}

}  // namespace values
