#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace values {

// The last year a user may enter in a date, on a screen or the command line:
// the range users are told (to 12/31/2999). Later dates would let a schedule
// run past year 9999, which no date column holds.
inline constexpr int kLastEnterableYear = 2999;

// A calendar date, or the empty date. Shown and entered as "MM/DD/YYYY"; the
// empty date shows as blanks between the slashes.
// The date `days` after 1970-01-01 as YYYY-MM-DD, put at `out` (10 bytes) when
// its year is 1000 to 9999: gives the end of what was written, or null.
char* put_iso_days(char* out, long days);

class Date {
  public:
    Date() = default;  // the empty date
    static std::optional<Date> from_ymd(int year, unsigned month, unsigned day);
    // Parses "MM/DD/YYYY" (blanks allowed as in a date field). "  /  /    " gives the
    // empty date; an impossible date gives nullopt.
    static std::optional<Date> parse(std::string_view text);
    static Date from_days(long serial);  // days since 1970-01-01
    static Date today();                 // from the system clock, local time

    bool empty() const { return !ymd_.has_value(); }
    int year() const;
    unsigned month() const;
    unsigned day() const;
    long days() const;  // days since 1970-01-01; 0 for the empty date

    Date plus_days(long n) const;  // the empty date stays empty
    long operator-(const Date& other) const { return days() - other.days(); }
    bool operator==(const Date& other) const = default;

    std::string to_string() const;     // "MM/DD/YYYY" or "  /  /    "
    std::string weekday_name() const;  // "Monday" …; empty for the empty date

    static bool is_leap(int year);
    static bool valid(int year, unsigned month, unsigned day);

  private:
    explicit Date(std::chrono::year_month_day ymd) : ymd_(ymd) {}
    std::optional<std::chrono::year_month_day> ymd_;
};

}  // namespace values
