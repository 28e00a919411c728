#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "values/value.h"

namespace values {

// One period of an amortization schedule, in fixed fields.
struct ScheduleRow {
    double balance;    // at the start of the period
    double principal;  // the payment less the interest
    double interest;   // of this period
    double accrued;    // of this and every earlier period
    double end;        // at the end of the period
    std::int32_t day;  // the payment date in days since 1970-01-01, or kNoDay
    std::int32_t number;  // the payment number, from 1

    bool operator==(const ScheduleRow&) const = default;
};

// The day of a row whose payment date is the empty date.
inline constexpr std::int32_t kNoDay = std::numeric_limits<std::int32_t>::min();

// The columns a schedule shows, in order: the payment number (a 4-character
// right-aligned text), the date, then the five amounts of the row.
inline constexpr std::size_t kScheduleColumns = 7;

// An amortization schedule: a list of `size()` rows of which the first
// `filled()` hold values; the rows after them are empty (they show blank and
// carry no cells). The storage is reserved once for the whole list, so
// building a schedule allocates once, and building one again into the same
// object not at all.
class Schedule {
  public:
    Schedule() = default;
    Schedule(const Schedule& other) { *this = other; }
    Schedule& operator=(const Schedule& other);
    Schedule(Schedule&&) noexcept = default;
    Schedule& operator=(Schedule&&) noexcept = default;

    // Starts the list afresh with `length` rows, none of them filled.
    void reset(std::size_t length);
    // Fills the next row (at most size() rows are filled).
    void push(const ScheduleRow& row) {
        if (filled_ >= length_) overflow();
        storage_[filled_++] = row;
    }
    // For a builder that writes its rows itself: starts the list afresh as
    // reset() does and gives room for size() rows; then say how many it
    // filled with set_filled().
    ScheduleRow* start(std::size_t length) {
        reset(length);
        return storage_.get();
    }
    void set_filled(std::size_t filled);
    // Drops the empty rows at the end; gives the number of rows left.
    std::size_t cut_to_filled();

    std::size_t size() const { return length_; }
    std::size_t filled() const { return filled_; }
    bool empty() const { return length_ == 0; }
    std::span<const ScheduleRow> rows() const { return {storage_.get(), filled_}; }
    const ScheduleRow& row(std::size_t i) const;

    // The cell of column `column` (0-based, see kScheduleColumns) of row `row`
    // as the table viewer and the writers show it; the row must be filled.
    Value cell(std::size_t row, std::size_t column) const;

    bool operator==(const Schedule& other) const;

  private:
    [[noreturn]] static void overflow();

    // Rows reserved once and used again by the next build: no row is
    // initialised before a builder writes it.
    std::unique_ptr<ScheduleRow[]> storage_;
    std::size_t capacity_ = 0;
    std::size_t filled_ = 0;
    std::size_t length_ = 0;
};

// The payment number as the schedule shows it: right-aligned in 4 characters
// ("   1", "  12", " 360"), wider numbers as they are.
std::string payment_number(std::int32_t number);

// The date of a schedule row, or of a row's day (the empty date for kNoDay).
Date row_date(std::int32_t day);
Date row_date(const ScheduleRow& row);

}  // namespace values
