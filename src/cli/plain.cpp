/*
 * Turns a value into text for two readers: shown() for a person at a terminal, with units and
 * thousands separators, and plain() for CSV and JSON, with bare numbers and ISO dates. Both visit
 * the value by its stored type and let the kind settle how a number is written, with decimals_of()
 * giving the digits after the point. A date is written by its type alone, whatever kind it is
 * passed with.
 */
#include "cli/plain.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "values/number_format.h"

namespace cli {

namespace {

// A script gets ten decimals of a worked-out rate, so that it can calculate on with it, where a
// terminal shows four. Kinds not listed, such as a count, have none.
int decimals_of(Kind kind, bool for_script) {
    switch (kind) {
        case Kind::money:
        case Kind::percent:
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

void append_iso(std::string& out, const values::Date& date) {
    if (date.empty()) return;
    // Writes the last two digits of `v`, with a leading zero: the year 2026 is split into 20 and
    // 26, and month 3 gives "03".
    const auto two_digits = [&](unsigned v) {
        out += static_cast<char>('0' + v / 10 % 10);
        out += static_cast<char>('0' + v % 10);
    };
    // The two pairs below hold exactly four digits: 12026 would come out as "2026". Such years go
    // through snprintf, which pads short ones to four places and keeps every digit of long ones.
    if (date.year() < 1000 || date.year() > 9999) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", date.year(), date.month(), date.day());
        out += buf;
        return;
    }
    two_digits(static_cast<unsigned>(date.year()) / 100);
    two_digits(static_cast<unsigned>(date.year()) % 100);
    out += '-';
    two_digits(date.month());
    out += '-';
    two_digits(date.day());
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
                    values::trim(values::str(v, kShownWidth, decimals_of(kind, false)));
                switch (kind) {
                    case Kind::money:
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
                // A text keeps its blanks; the other kinds lose them, as a payment number is
                // stored padded for right alignment.
                return kind == Kind::text ? v : values::trim(v);
            }
        },
        value);
}

std::string plain(const values::Value& value, Kind kind) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                // kNone is a NaN, so an item without a value becomes an empty string here, and so
                // does an infinity.
                if (!std::isfinite(v)) return {};
                // As str() shows it in kPlainWidth places, without the padding.
                std::string out;
                values::append_plain(out, v, decimals_of(kind, true));
                // The largest finite double has 309 digits before the point; with a sign, the
                // point and ten decimals that makes 321 characters, still under the limit.
                if (out.size() > static_cast<std::size_t>(kPlainWidth))
                    return std::string(kPlainWidth, '*');
                return out;
            } else if constexpr (std::is_same_v<T, values::Date>) {
                return iso(v);
            } else {
                return kind == Kind::text ? v : values::trim(v);
            }
        },
        value);
}

}  // namespace cli
