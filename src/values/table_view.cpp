/*
 * Forwards each request to the general table if there is one, otherwise to the schedule, whose
 * unfilled rows have width 0.
 */
#include "values/table_view.h"

namespace values {

std::size_t TableView::width(std::size_t row) const {
    if (table_) return table_->at(row).size();
    return row < schedule_->filled() ? kScheduleColumns : 0;
}

Value TableView::cell(std::size_t row, std::size_t column) const {
    if (table_) return table_->at(row).at(column);
    return schedule_->cell(row, column);
}

}  // namespace values
