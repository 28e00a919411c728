/*
 * Writes values as text in two manners: shown() for people, with units and grouped thousands, and
 * plain() and append_plain() for scripts, with bare digits and ISO dates. Both take their decimals
 * from decimals_of, which tells the two apart for a rate alone. The append functions add to the
 * end of the caller's string and leave what it already holds; plain() and iso() wrap them for a
 * string of its own.
 */
#include "cli/plain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "values/number_format.h"

namespace cli {

namespace {

// The decimals of a percent: 2, or as many more up to 6 as a rate quoted to
// a millionth of a percent needs (6.375 shows 6.375).
int percent_decimals(double v) {
    // Infinity less itself is not a number and would fail each test below, ending at 6 decimals.
    if (!std::isfinite(v)) return 2;
    // 10^d, as pow gives these exactly.
    static constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000};
    for (int d = 2; d < 6; ++d) {
        const double scaled = v * kPowers[d];
        // The tolerance, which grows with values above 1, absorbs binary rounding error. For
        // 6.375, 637.5 is half away from a whole number, so 2 decimals fail; 6375 is whole, so 3
        // are used.
        if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled)))
            return d;
    }
    return 6;
}

int decimals_of(Kind kind, bool for_script, double v) {
    switch (kind) {
        case Kind::percent:
            return percent_decimals(v);
        case Kind::money:
        case Kind::periods:
            return 2;
        case Kind::rate:
            return for_script ? 10 : 4;
        default:
            return 0;
    }
}

// On a terminal: wider than any figure the forms' limits allow.
constexpr int kShownWidth = 40;
// In CSV and JSON: wider than any finite double's digits, so that a number
// is never a picture of asterisks there.
constexpr int kPlainWidth = 400;

// Thousands separators, rounded to cents, no blanks.
std::string grouped(double v) {
    return values::trim(values::transform(v, "999,999,999,999,999,999,999.99"));
}

}  // namespace

// Writes exactly ten characters without a terminating null and returns the end, so `out` needs
// room for ten. For an empty date or a year without four digits it writes nothing and returns
// null.
char* put_iso(char* out, const values::Date& date) {
    if (date.empty() || date.year() < 1000 || date.year() > 9999) return nullptr;
    const auto year = static_cast<unsigned>(date.year());
    const unsigned month = date.month(), day = date.day();
    const char text[10] = {static_cast<char>('0' + year / 1000),     static_cast<char>('0' + year / 100 % 10),
                           static_cast<char>('0' + year / 10 % 10),  static_cast<char>('0' + year % 10),
                           '-',
                           static_cast<char>('0' + month / 10 % 10), static_cast<char>('0' + month % 10),
                           '-',
                           static_cast<char>('0' + day / 10 % 10),   static_cast<char>('0' + day % 10)};
    return std::copy(text, text + sizeof text, out);
}

void append_iso(std::string& out, const values::Date& date) {
    if (date.empty()) return;
    char buf[24];
    if (const char* end = put_iso(buf, date)) {
        // YYYY-MM-DD in one append.
        out.append(buf, static_cast<std::size_t>(end - buf));
        return;
    }
    // Years that put_iso turns down come here; one below 1000 is padded with zeros, as 0987.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", date.year(), date.month(), date.day());
    out += buf;
}

std::string iso(const values::Date& date) {
    std::string out;
    append_iso(out, date);
    return out;
}

std::string shown(const values::Value& value, Kind kind, bool in_table) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                const std::string number =
                    values::trim(values::str(v, kShownWidth, decimals_of(kind, false, v)));
                switch (kind) {
                    case Kind::money:
                        // A table cell leaves out the unit: 1234.5 is 1,234.50 there and $
                        // 1,234.50 elsewhere.
                        return in_table ? grouped(v) : "$ " + grouped(v);
                    case Kind::percent:
                    case Kind::rate:
                        return number + " %";
                    case Kind::periods:
                        return in_table ? number : number + " periods";
                    default:
                        return number;
                }
            } else if constexpr (std::is_same_v<T, values::Date>) {
                return v.to_string();
            } else {
                // Text keeps its outer blanks; a string standing in for any other kind loses them.
                return kind == Kind::text ? v : values::trim(v);
            }
        },
        value);
}

// Gives the count append_plain uses for the same value, such as 10 for a rate or 3 for a percent
// of 6.375.
int plain_decimals(Kind kind, double value) {
    return decimals_of(kind, true, value);
}

void append_plain(std::string& out, double value, Kind kind) {
    // Infinity and not-a-number add nothing, which leaves the value empty.
    if (!std::isfinite(value)) return;
    // As str() shows it in kPlainWidth places, without the padding.
    const std::size_t at = out.size();
    values::append_plain(out, value, decimals_of(kind, true, value));
    // Only the part added here is measured and replaced, since `out` may already hold earlier
    // values.
    if (out.size() - at > static_cast<std::size_t>(kPlainWidth)) {
        out.resize(at);
        out.append(static_cast<std::size_t>(kPlainWidth), '*');
    }
}

void append_plain(std::string& out, const values::Value& value, Kind kind) {
    if (const auto* number = std::get_if<double>(&value)) {
        append_plain(out, *number, kind);
    } else if (const auto* date = std::get_if<values::Date>(&value)) {
        append_iso(out, *date);
    } else {
        const std::string& text = std::get<std::string>(value);
        if (kind == Kind::text) {
            out += text;
            return;
        }
        // Trimmed in place, without a temporary string: for a 12 with one blank on each side,
        // first is 1 and the length is 2 + 1 - 1 = 2. A text of blanks alone adds nothing.
        const auto first = text.find_first_not_of(' ');
        if (first == std::string::npos) return;
        out.append(text, first, text.find_last_not_of(' ') + 1 - first);
    }
}

std::string plain(const values::Value& value, Kind kind) {
    std::string out;
    append_plain(out, value, kind);
    return out;
}

}  // namespace cli
