#pragma once

#include <cstddef>

#include "values/schedule.h"
#include "values/value.h"

namespace values {

// What the table viewer, the report, the worksheet writer and the command line
// read a table through: a list of rows of cells, some rows possibly empty. It
// stands for either a general table (rows of values) or a flat schedule, and
// owns neither: the table must outlive the view.
class TableView {
  public:
    TableView(const Table& table) : table_(&table) {}           // NOLINT: a view of it
    TableView(const Schedule& schedule) : schedule_(&schedule) {}  // NOLINT: a view of it

    std::size_t size() const { return table_ ? table_->size() : schedule_->size(); }
    bool empty() const { return size() == 0; }
    // The cells of row `row`: 0 for an empty row.
    std::size_t width(std::size_t row) const;
    // Cell `column` of row `row` (column < width(row)).
    Value cell(std::size_t row, std::size_t column) const;

    // The schedule behind the view, for writers that know its layout; null
    // for a general table.
    const Schedule* schedule() const { return schedule_; }

  private:
    const Table* table_ = nullptr;
    const Schedule* schedule_ = nullptr;
};

}  // namespace values
