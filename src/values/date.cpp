#include "values/date.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "values/digit_pairs.h"

namespace values {

namespace ch = std::chrono;

bool Date::is_leap(int y) {
    return ch::year{y}.is_leap();
}

bool Date::valid(int y, unsigned m, unsigned d) {
    // Tested separately because chrono also accepts year 0 and negative years.
    if (y < 1 || y > 9999) return false;
    return ch::year_month_day{ch::year{y}, ch::month{m}, ch::day{d}}.ok();
}

std::optional<Date> Date::from_ymd(int y, unsigned m, unsigned d) {
    if (!valid(y, m, d)) return std::nullopt;
    return Date(ch::year_month_day{ch::year{y}, ch::month{m}, ch::day{d}});
}

namespace {

// Day counts (from 1970-01-01) of the first and last dates put_iso_days writes.
constexpr long kFirstIsoDay = ch::sys_days{ch::year{1000} / 1 / 1}.time_since_epoch().count();
constexpr long kLastIsoDay = ch::sys_days{ch::year{9999} / 12 / 31}.time_since_epoch().count();

}  // namespace

char* put_iso_days(char* out, long days) {
    if (days < kFirstIsoDay || days > kLastIsoDay) return nullptr;
    // The civil calendar from a day count in unsigned 32-bit steps, each
    // division by a constant a multiplication (Neri and Schneider's affine
    // form of the eras of 400 years, the proleptic Gregorian calendar
    // std::chrono uses too): the count moved 82 eras on so that it is never
    // negative, years counted from March.
    constexpr std::uint32_t kEras = 82;
    const auto n = static_cast<std::uint32_t>(days + 719468 + 146097L * kEras);
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t n2 = (n1 % 146097) | 3;  // 4 x the day of the century + 3
    const std::uint64_t p2 = std::uint64_t{2939745} * n2;
    const auto year_of_century = static_cast<std::uint32_t>(p2 >> 32);
    const auto day_of_year = static_cast<std::uint32_t>(p2) / 2939745 / 4;
    const std::uint32_t n3 = 2141 * day_of_year + 197913;
    const bool january_on = day_of_year >= 306;
    const std::uint32_t year = 100 * century + year_of_century - 400 * kEras + (january_on ? 1 : 0);
    const std::uint32_t month = (n3 >> 16) - (january_on ? 12 : 0);
    const std::uint32_t day = (n3 & 0xFFFF) / 2141 + 1;
    out = put_pair(out, year / 100);
    out = put_pair(out, year % 100);
    *out++ = '-';
    out = put_pair(out, month);
    *out++ = '-';
    return put_pair(out, day);
}

Date Date::from_days(long serial) {
    return Date(ch::year_month_day{ch::sys_days{ch::days{serial}}});
}

Date Date::today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return *from_ymd(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
}

namespace {
// Reads a run of digits and blanks as a number; all blanks reads as nullopt.
std::optional<int> read_part(std::string_view s) {
    int value = 0;
    bool any = false;
    for (char c : s) {
        if (c == ' ') continue;
        // -1 marks a bad character, so parse() can tell a wrong entry from a blank one.
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        value = value * 10 + (c - '0');
        any = true;
    }
    if (!any) return std::nullopt;
    return value;
}
}  // namespace

std::optional<Date> Date::parse(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    auto m = read_part(text.substr(0, 2));
    auto d = read_part(text.substr(3, 2));
    auto y = read_part(text.substr(6, 4));
    // Only a fully blank entry is the empty date; "05/  /2024" is refused below.
    if (!m && !d && !y) return Date{};
    if (!m || !d || !y || *m < 0 || *d < 0 || *y < 0) return std::nullopt;
    return from_ymd(*y, unsigned(*m), unsigned(*d));
}

int Date::year() const {
    return ymd_ ? int(ymd_->year()) : 0;
}
unsigned Date::month() const {
    return ymd_ ? unsigned(ymd_->month()) : 0;
}
unsigned Date::day() const {
    return ymd_ ? unsigned(ymd_->day()) : 0;
}
long Date::days() const {
    // 01/01/1970 gives 0 too, so use empty() to tell them apart.
    return ymd_ ? long(ch::sys_days{*ymd_}.time_since_epoch().count()) : 0;
}

Date Date::plus_days(long n) const {
    if (!ymd_) return *this;
    // Counting in days carries over month ends: 01/31/2024 plus 30 gives 03/01/2024.
    return Date(ch::year_month_day{ch::sys_days{*ymd_} + std::chrono::days{n}});
}

std::string Date::to_string() const {
    if (!ymd_) return "  /  /    ";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", month(), day(), year());
    return buf;
}

std::string Date::weekday_name() const {
    static constexpr std::array<const char*, 7> names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    if (!ymd_) return {};
    // c_encoding() counts from Sunday as 0, so the order of names matters: 01/01/1970 gives 4,
    // Thursday.
    return names[ch::weekday{ch::sys_days{*ymd_}}.c_encoding()];
}

}  // namespace values
