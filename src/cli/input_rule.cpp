#include "cli/input_rule.h"

#include <cctype>
#include <charconv>
#include <initializer_list>

namespace cli {

namespace {

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<double> parse_number(std::string_view text, const formulas::FieldRule& rule) {
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') ++pos;
    std::size_t digits = 0;
    while (pos < text.size() && digit(text[pos])) ++pos, ++digits;
    int decimals = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int written = 0;
        while (pos < text.size() && digit(text[pos])) {
            ++written, ++digits;
            if (text[pos] != '0') decimals = written;
            ++pos;
        }
    }
    if (pos != text.size() || digits == 0 || decimals > rule.decimals()) return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (!rule.takes(value)) return std::nullopt;
    return value == 0 ? 0.0 : value;  // "-0" is 0
}

std::optional<values::Date> parse_date(std::string_view text) {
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
    if (!date || date->empty() || date->year() < 1 || date->year() > values::kLastEnterableYear)
        return std::nullopt;
    return date;
}

}  // namespace cli
