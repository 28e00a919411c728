#pragma once

#include <chrono>
#include <functional>

#include "values/date.h"

namespace platform {

// The program's own date and time. It follows a source (the host's local time,
// or a fixed time in tests) moved by whatever the program set, as DOS kept a
// date and time of its own: setting them never touches the host's clock.
class Clock {
  public:
    using Time = std::chrono::local_time<std::chrono::milliseconds>;
    using Source = std::function<Time()>;

    // The host's local wall-clock time.
    static Time host_time();
    // A clock that stands still at `date` and `time_of_day`.
    static Clock fixed(values::Date date,
                       std::chrono::milliseconds time_of_day = std::chrono::hours(12));

    explicit Clock(Source source = host_time) : source_(std::move(source)) {}

    Time now() const { return source_() + offset_; }
    values::Date today() const;
    std::chrono::milliseconds time_of_day() const;

    // Moves the program's date, keeping its time of day; an empty date is ignored.
    void set_date(values::Date date);
    // Moves the program's time of day, keeping its date.
    void set_time_of_day(std::chrono::milliseconds time_of_day);

  private:
    Source source_;
    std::chrono::milliseconds offset_{0};
};

}  // namespace platform
