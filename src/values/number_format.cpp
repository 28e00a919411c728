#include "values/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace values {

namespace {

// A number rounded to a fixed count of decimals, kept as decimal digits so that
// no binary rounding creeps back in between rounding and display.
struct Decimal {
    bool negative = false;
    bool finite = true;
    std::string whole = "0";  // no leading zeros; "0" when the whole part is zero
    std::string fraction;     // exactly `decimals` digits
};

// Keeps absurd decimal counts from building absurd digit strings.
constexpr int kMaxDecimals = 60;

int clamp_decimals(int decimals) {
    return std::clamp(decimals, 0, kMaxDecimals);
}

Decimal round_decimal(double value, int decimals) {
    Decimal d;
    decimals = clamp_decimals(decimals);
    if (!std::isfinite(value)) {
        d.finite = false;
        return d;
    }
    d.fraction.assign(static_cast<std::size_t>(decimals), '0');
    if (value == 0.0) return d;

    // Read the value as it shows with 15 significant digits, the way a
    // spreadsheet does, so that 2.675 (stored as 2.67499999...) is 2.675.
    // (std::to_chars gives the bytes printf's "%.14e" gives, several times
    // faster.)
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value),
                                       std::chars_format::scientific, 14);
    *written.ptr = '\0';
    std::string digits;
    digits.reserve(15);
    const char* p = buf;
    for (; *p != 'e' && *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // digits[i] stands for 10^(exponent - i); keep those down to 10^-decimals.
    const long keep = static_cast<long>(exponent) + decimals + 1;
    std::string scaled;  // the rounded value times 10^decimals, as an integer
    if (keep <= 0) {
        if (keep == 0 && digits[0] >= '5') scaled = "1";
    } else if (keep >= static_cast<long>(digits.size())) {
        scaled = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else {
        scaled = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            // Half away from zero: the magnitude rounds up.
            std::size_t i = scaled.size();
            while (i > 0 && scaled[i - 1] == '9') scaled[--i] = '0';
            if (i == 0)
                scaled.insert(scaled.begin(), '1');
            else
                ++scaled[i - 1];
        }
    }

    const auto first = scaled.find_first_not_of('0');
    if (first == std::string::npos) return d;  // rounds to zero: no minus sign
    scaled.erase(0, first);
    d.negative = value < 0.0;
    const auto dec = static_cast<std::size_t>(decimals);
    if (scaled.size() <= dec) scaled.insert(0, dec + 1 - scaled.size(), '0');
    d.whole = scaled.substr(0, scaled.size() - dec);
    d.fraction = scaled.substr(scaled.size() - dec);
    return d;
}

// The rounded number as "-123.45" (no padding); empty when it is not finite.
std::string plain_text(const Decimal& d) {
    if (!d.finite) return {};
    std::string s = d.negative ? "-" : "";
    s += d.whole;
    if (!d.fraction.empty()) s += "." + d.fraction;
    return s;
}

std::string right_align(const std::string& s, std::size_t width) {
    if (s.size() >= width) return s;
    return std::string(width - s.size(), ' ') + s;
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
    return s.substr(first) + std::string(first, ' ');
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
    std::string whole = d.whole;
    if (whole == "0" && whole_slots == 0) whole.clear();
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
        if (is_digit_slot(c)) c = taken < d.fraction.size() ? d.fraction[taken++] : '0';
    }
    return out;
}

}  // namespace

double round_shown(double value, int decimals) {
    const Decimal d = round_decimal(value, decimals);
    if (!d.finite) return value;
    const double r = std::strtod(plain_text(d).c_str(), nullptr);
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

std::string display_number(double value, int decimals) {
    decimals = clamp_decimals(decimals);
    const Decimal d = round_decimal(value, decimals);
    const std::size_t tail = decimals > 0 ? static_cast<std::size_t>(decimals) + 1 : 0;
    const std::string whole = d.negative ? "-" + d.whole : d.whole;
    if (!d.finite || whole.size() > 20) return std::string(20 + tail, '*');
    std::string out = right_align(whole, whole.size() > 10 ? 20 : 10);
    if (decimals > 0) out += "." + d.fraction;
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

}  // namespace values
