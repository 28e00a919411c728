/*
 * Date and time of day both come from one local millisecond count, now(), split at whole days, so
 * the setters only move the shared offset.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::local_days;
using std::chrono::milliseconds;

local_days day_of(Clock::Time t) {
    return floor<days>(t);
}

}  // namespace

Clock::Time Clock::host_time() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    auto since_epoch = floor<milliseconds>(now.time_since_epoch());
    // Adding the zone's distance from UTC gives wall time: 12:00 UTC at 3600 seconds becomes
    // 13:00.
    return Time(since_epoch + std::chrono::seconds(local.tm_gmtoff));
}

Clock Clock::fixed(values::Date date, milliseconds time_of_day) {
    Time t = local_days(days(date.days())) + time_of_day;
    return Clock([t] { return t; });
}

values::Date Clock::today() const {
    return values::Date::from_days(day_of(now()).time_since_epoch().count());
}

milliseconds Clock::time_of_day() const {
    Time t = now();
    return t - day_of(t);
}

void Clock::set_date(values::Date date) {
    if (date.empty()) return;
    Time t = now();
    // A shift of whole days keeps the time of day: from the 3rd to the 1st adds −48 hours.
    offset_ += local_days(days(date.days())) - day_of(t);
}

void Clock::set_time_of_day(milliseconds time_of_day) {
    offset_ += time_of_day - this->time_of_day();
}

}  // namespace platform
