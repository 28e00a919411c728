/*
 * Turns the text of a number or date option into a value, or into nothing when the text does not
 * fit, without saying why. parse_number checks the form in one pass while collecting the digits,
 * then converts them and asks the field's rule about the value. parse_date tells its two layouts
 * apart by the dashes and leaves the calendar to values::Date.
 */
#include "cli/input_rule.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>

namespace cli {

namespace {

// 0 to 9, as isdigit takes them in every locale.
bool digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> parse_number(std::string_view text, const formulas::FieldRule& rule) {
    std::size_t pos = 0;
    const bool minus = pos < text.size() && text[pos] == '-';
    if (minus) ++pos;
    std::size_t digits = 0;
    // The digits as one whole number (while they fit), and how many of them
    // stand after the point.
    std::uint64_t whole = 0;
    const auto add = [&](char c) {
        // A 20th digit could overflow 64 bits, so it is counted but not added; texts that long are
        // converted by from_chars below, which reads the characters themselves.
        if (digits < 19) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
    };
    while (pos < text.size() && digit(text[pos])) add(text[pos++]);
    int decimals = 0;
    int written = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && digit(text[pos])) {
            ++written;
            add(text[pos]);
            // Moves only at a nonzero digit, so trailing zeros are free: "1.50" has written 2 and
            // decimals 1, and passes a rule of one decimal.
            if (text[pos] != '0') decimals = written;
            ++pos;
        }
    }
    if (pos != text.size() || digits == 0 || (decimals > 0 && decimals > rule.decimals()))
        return std::nullopt;

    double value = 0;
    if (digits <= 15) {
        // Both below 2^53 and exact, so their quotient is the one rounding
        // of the decimal that from_chars makes too.
        static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // Divides by the places written, not by decimals: "1.50" is 150 / 100.
        value = static_cast<double>(whole) / kTens[written];
        if (minus) value = -value;
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    }
    if (!rule.takes(value)) return std::nullopt;
    return value == 0 ? 0.0 : value;  // "-0" is 0
}

std::optional<values::Date> parse_date(std::string_view text) {
    // The fixed length makes every index used below valid.
    if (text.size() != 10) return std::nullopt;
    std::optional<values::Date> date;
    const auto digits = [&](std::initializer_list<std::size_t> at) {
        for (std::size_t k : at)
            if (!digit(text[k])) return false;
        return true;
    };
    const auto number = [&](std::size_t from, std::size_t size) {
        int n = 0;
        for (std::size_t k = from; k < from + size; ++k) n = n * 10 + (text[k] - '0');
        return n;
    };
    if (text[4] == '-' && text[7] == '-') {
        // YYYY-MM-DD, as CSV and JSON write dates.
        if (!digits({0, 1, 2, 3, 5, 6, 8, 9})) return std::nullopt;
        date = values::Date::from_ymd(number(0, 4), static_cast<unsigned>(number(5, 2)),
                                      static_cast<unsigned>(number(8, 2)));
    } else {
        if (!digits({0, 1, 3, 4, 6, 7, 8, 9})) return std::nullopt;
        date = values::Date::parse(text);
    }
    // The year "0000" passes the digit checks, so the range is tested here for both layouts.
    if (!date || date->empty() || date->year() < 1 || date->year() > values::kLastEnterableYear)
        return std::nullopt;
    return date;
}

}  // namespace cli
