#include "values/schedule.h"

#include <charconv>
#include <stdexcept>

namespace values {

void Schedule::reset(std::size_t length) {
    rows_.clear();
    rows_.reserve(length);
    length_ = length;
}

void Schedule::push(const ScheduleRow& row) {
    if (rows_.size() >= length_) throw std::length_error("a schedule row past the end of its list");
    rows_.push_back(row);
}

std::size_t Schedule::cut_to_filled() {
    length_ = rows_.size();
    return length_;
}

std::string payment_number(std::int32_t number) {
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    const auto digits = static_cast<std::size_t>(end - buf);
    std::string out(digits < 4 ? 4 - digits : 0, ' ');
    out.append(buf, digits);
    return out;
}

Date row_date(const ScheduleRow& row) {
    return row.day == kNoDay ? Date{} : Date::from_days(row.day);
}

Value Schedule::cell(std::size_t row, std::size_t column) const {
    const ScheduleRow& r = rows_.at(row);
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
