/*
 * Holds a schedule as one block of rows and three counts, with filled_ <= length_ <= capacity_. A
 * build begins with reset() or start(), adds rows through push() or direct writes closed by
 * set_filled(), and may end with cut_to_filled(). The readers, row(), cell() and the comparison,
 * go by filled_, because rows past it may never have been written.
 */
#include "values/schedule.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace values {

void Schedule::reset(std::size_t length) {
    // Growing drops the old rows uncopied, as filled_ restarts at 0; a pointer from an earlier
    // start() is then dead.
    if (length > capacity_) {
        storage_.reset(new ScheduleRow[length]);
        capacity_ = length;
    }
    filled_ = 0;
    length_ = length;
}

Schedule& Schedule::operator=(const Schedule& other) {
    if (this == &other) return *this;
    reset(other.length_);
    // Only the filled rows are copied: the others may hold indeterminate values.
    std::copy_n(other.storage_.get(), other.filled_, storage_.get());
    filled_ = other.filled_;
    return *this;
}

void Schedule::set_filled(std::size_t filled) {
    if (filled > length_) overflow();
    filled_ = filled;
}

void Schedule::overflow() {
    throw std::length_error("a schedule row past the end of its list");
}

std::size_t Schedule::cut_to_filled() {
    // capacity_ stays, so a later reset() up to it reuses the block.
    length_ = filled_;
    return length_;
}

const ScheduleRow& Schedule::row(std::size_t i) const {
    if (i >= filled_) throw std::out_of_range("a schedule row that is not filled");
    return storage_[i];
}

bool Schedule::operator==(const Schedule& other) const {
    const auto a = rows(), b = other.rows();
    // Length counts too: 3 filled rows of 5 differ from the same 3 of 4.
    return length_ == other.length_ && std::equal(a.begin(), a.end(), b.begin(), b.end());
}

std::string payment_number(std::int32_t number) {
    char buf[16];
    // An int32 needs at most 11 characters, sign included, so the conversion cannot run out of
    // room.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    const auto digits = static_cast<std::size_t>(end - buf);
    // The test keeps the unsigned subtraction from wrapping: 12 gets two blanks, 12345 none.
    std::string out(digits < 4 ? 4 - digits : 0, ' ');
    out.append(buf, digits);
    return out;
}

Date row_date(std::int32_t day) {
    return day == kNoDay ? Date{} : Date::from_days(day);
}

Date row_date(const ScheduleRow& row) {
    return row_date(row.day);
}

Value Schedule::cell(std::size_t row, std::size_t column) const {
    const ScheduleRow& r = this->row(row);
    switch (column) {
        case 0:
            return payment_number(r.number);
        case 1:
            return row_date(r);
        case 2:
            return r.balance;
        case 3:
            return r.principal;
        case 4:
            return r.interest;
        case 5:
            return r.accrued;
        case 6:
            return r.end;
        default:
            throw std::out_of_range("a schedule has seven columns");
    }
}

}  // namespace values
