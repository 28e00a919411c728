#include "cli/input_rule.h"

#include <cctype>
#include <charconv>

namespace cli {

namespace {

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<double> parse_number(std::string_view text, const NumberRule& rule) {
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
    if (pos != text.size() || digits == 0 || decimals > rule.decimals) return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (rule.low_open ? !(value > rule.low) : !(value >= rule.low)) return std::nullopt;
    if (rule.high_open ? !(value < rule.high) : !(value <= rule.high)) return std::nullopt;
    return value == 0 ? 0.0 : value;  // "-0" is 0
}

std::optional<values::Date> parse_date(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    for (std::size_t k : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!digit(text[k])) return std::nullopt;
    auto date = values::Date::parse(text);
    if (!date || date->empty() || date->year() < 1 || date->year() > values::kLastEnterableYear)
        return std::nullopt;
    return date;
}

}  // namespace cli
