#include "values/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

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
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char back[40];
    char* p = back + sizeof back;
    while (units >= 100) {
        const auto pair = static_cast<std::size_t>(units % 100) * 2;
        units /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (units >= 10) {
        *--p = kPairs[units * 2 + 1];
        *--p = kPairs[units * 2];
    } else {
        *--p = static_cast<char>('0' + units);
    }
    auto size = static_cast<std::size_t>(back + sizeof back - p);
    if (size < at_least) {
        std::fill_n(out, at_least - size, '0');
        out += at_least - size;
    }
    std::copy_n(p, size, out);
    return std::max(size, at_least);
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
        const auto blank = picture.find(' ');
        const std::string_view functions =
            picture.substr(1, blank == std::string_view::npos ? std::string_view::npos : blank - 1);
        p.left_justify = functions.find_first_of("Bb") != std::string_view::npos;
        p.upper = functions.find('!') != std::string_view::npos;
        p.mask = blank == std::string_view::npos ? std::string_view{} : picture.substr(blank + 1);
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

std::string apply_template(double value, std::string_view mask) {
    const auto point = mask.find('.');
    const std::string_view whole_mask = mask.substr(0, point);
    const std::string_view fraction_mask =
        point == std::string_view::npos ? std::string_view{} : mask.substr(point + 1);
    const auto whole_slots = static_cast<std::size_t>(
        std::count_if(whole_mask.begin(), whole_mask.end(), is_digit_slot));
    const auto decimals =
        static_cast<int>(std::count_if(fraction_mask.begin(), fraction_mask.end(), is_digit_slot));

    Decimal d = round_decimal(value, decimals);
    // A template with no whole positions shows ".50", not "0.50".
    std::string_view whole = d.whole();
    if (whole == "0" && whole_slots == 0) whole = {};
    const std::size_t needed = whole.size() + (d.negative ? 1 : 0);

    std::string out(mask);
    if (!d.finite || needed > whole_slots) {
        // Too wide: every digit position shows an asterisk, separators and the
        // point stay where they are.
        for (char& c : out)
            if (is_digit_slot(c)) c = '*';
        return out;
    }

    // Whole part, filled from the point leftwards.
    std::size_t next = whole.size();  // digits of `whole` not yet placed
    std::size_t leftmost_digit = whole_mask.size();
    for (std::size_t i = whole_mask.size(); i-- > 0;) {
        if (is_digit_slot(out[i])) {
            if (next > 0) {
                out[i] = whole[--next];
                leftmost_digit = i;
            } else {
                out[i] = ' ';
            }
        }
    }
    // A separator with no digit to its left is blank.
    for (std::size_t i = 0; i < leftmost_digit && i < whole_mask.size(); ++i)
        if (out[i] == ',') out[i] = ' ';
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
    return out;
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
    std::string out = p.mask.empty() ? display_number(value, 2) : apply_template(value, p.mask);
    return p.left_justify ? left_justified(std::move(out)) : out;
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

void append_plain(std::string& out, double value, int decimals) {
    std::uint64_t units = 0;
    if (quick_units(value, decimals, units)) {
        // Straight from the whole units: sign, digits, and the point before
        // the last `decimals` of them.
        const auto dec = static_cast<std::size_t>(decimals);
        char buf[48];
        char* p = buf;
        if (units != 0 && value < 0.0) *p++ = '-';
        char digits[40];
        const std::size_t size = units_digits(digits, units, dec + 1);
        p = std::copy_n(digits, size - dec, p);
        if (dec > 0) {
            *p++ = '.';
            p = std::copy_n(digits + size - dec, dec, p);
        }
        out.append(buf, p);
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
