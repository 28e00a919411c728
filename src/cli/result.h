#pragma once

#include <optional>
#include <string>
#include <vector>

#include "values/schedule.h"
#include "values/table_view.h"
#include "values/value.h"

namespace cli {

// How a value is shown: the kind decides its decimals, its text on a terminal
// and its plain form in CSV and JSON.
enum class Kind {
    money,    // 2 decimals; "$ 1,234.50" on a terminal
    percent,  // 2 decimals; "8.50 %"
    rate,     // a rate worked out, in percent: 4 decimals on a terminal ("7.9997 %"), 10 in CSV and JSON
    periods,  // 2 decimals; "360.00 periods"
    count,    // a whole number
    date,     // MM/DD/YYYY on a terminal, YYYY-MM-DD in CSV and JSON
    number,   // the payment number of a schedule row, kept as right-aligned text
    text,     // a word, as it is
};

// One named value: an input as it was taken, or a figure as computed (never
// rounded; the formats round it as the screens show it).
struct Item {
    std::string key;    // the CSV column and JSON key
    std::string label;  // on a terminal
    values::Value value;
    Kind kind;
};

struct Column {
    std::string key;
    std::string label;
    Kind kind;
};

// A table as the screens hand it to the viewer, the report and the worksheet
// writer, with the headings they pass and the term the comparison report's
// title shows. `printed`: the screens print it and write it as a worksheet
// (a table they only show in the viewer has no report).
struct ResultTable {
    std::string key;  // the JSON member: "schedule", "grid", ...
    std::vector<Column> columns{};
    values::Table rows{};
    // A schedule's rows, in place of `rows`.
    std::optional<values::Schedule> schedule{};
    std::vector<std::string> headings{};
    double TERM = 0;
    bool printed = true;
    // JSON gives the rows as arrays under a list of the column keys, for a
    // grid whose keys repeat (rates that step below 0 all stand at 0).
    bool rows_as_arrays = false;

    values::TableView view() const {
        return schedule ? values::TableView(*schedule) : values::TableView(rows);
    }
};

// What one subcommand computed. Notes are the screen's warnings.
struct Result {
    std::string command{};
    std::vector<Item> inputs{};
    std::vector<Item> figures{};
    std::vector<std::string> notes{};
    std::vector<ResultTable> tables{};
};

}  // namespace cli
