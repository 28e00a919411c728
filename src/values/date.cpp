#include "values/date.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace values {

namespace ch = std::chrono;

bool Date::is_leap(int y) {
    return ch::year{y}.is_leap();
}

bool Date::valid(int y, unsigned m, unsigned d) {
    if (y < 1 || y > 9999) return false;
    return ch::year_month_day{ch::year{y}, ch::month{m}, ch::day{d}}.ok();
}

std::optional<Date> Date::from_ymd(int y, unsigned m, unsigned d) {
    if (!valid(y, m, d)) return std::nullopt;
    return Date(ch::year_month_day{ch::year{y}, ch::month{m}, ch::day{d}});
}

char* put_iso_days(char* out, long days) {
    // The civil calendar from a day count, in eras of 400 years (the
    // proleptic Gregorian calendar std::chrono uses too).
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1000 || year > 9999) return nullptr;
    const auto digit = [](long v) { return static_cast<char>('0' + v); };
    out[0] = digit(year / 1000);
    out[1] = digit(year / 100 % 10);
    out[2] = digit(year / 10 % 10);
    out[3] = digit(year % 10);
    out[4] = '-';
    out[5] = digit(month / 10);
    out[6] = digit(month % 10);
    out[7] = '-';
    out[8] = digit(day / 10);
    out[9] = digit(day % 10);
    return out + 10;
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
    return ymd_ ? long(ch::sys_days{*ymd_}.time_since_epoch().count()) : 0;
}

Date Date::plus_days(long n) const {
    if (!ymd_) return *this;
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
    return names[ch::weekday{ch::sys_days{*ymd_}}.c_encoding()];
}

}  // namespace values
