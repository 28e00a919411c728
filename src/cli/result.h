#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formulas/figure.h"
#include "formulas/loan_terms.h"
#include "values/schedule.h"
#include "values/table_view.h"
#include "values/value.h"

namespace cli {

// How a value is shown, as a calculator's figures declare it.
using Kind = formulas::Kind;

// A text of the program's own that outlives every result: a literal, or a
// view of one. A std::string is refused, so that no item views a temporary.
struct OwnText : std::string_view {
    constexpr OwnText() = default;
    constexpr OwnText(const char* text) : std::string_view(text) {}
    constexpr OwnText(std::string_view text) : std::string_view(text) {}
    OwnText(const std::string&) = delete;
    OwnText(std::string&&) = delete;
};

// One named value: an input as it was taken, or a figure as computed (never
// rounded; the formats round it as the screens show it). A subcommand lists
// the same items whatever its inputs, so that its CSV columns and JSON keys
// never change; an item without a value (kNone, or an empty date) is empty
// in CSV, null in JSON and left out of the text.
//
// Its key and label are texts of the program's own that outlive every result
// (literals, the tables of the fields and figures): a loan of a batch copies
// none of them.
struct Item {
    OwnText key;    // the CSV column and JSON key
    OwnText label;  // on a terminal
    values::Value value;
    Kind kind;
};

inline const values::Value kNone = std::numeric_limits<double>::quiet_NaN();

inline bool has_value(const values::Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return !std::isnan(*number);
    if (const auto* date = std::get_if<values::Date>(&value)) return !date->empty();
    return true;
}

// The items of a calculator's declared figures that the command line names
// (those with a key), in the declaration's order.
inline std::vector<Item> items_of(const formulas::Figures& figures) {
    std::vector<Item> items;
    items.reserve(figures.size());
    for (const formulas::Figure& f : figures)
        if (!f.key.empty())
            items.push_back({f.key, f.label, f.value, f.kind});
    return items;
}

// The items of a calculator's result (a formulas::PaymentResult, ...): its
// figures without the screen and page lines, which the command line never shows.
template <class Result>
requires requires(const Result& r) {
    figures_of(r, formulas::Lines::left_out);
}
std::vector<Item> items_of(const Result& result) {
    return items_of(figures_of(result, formulas::Lines::left_out));
}

// A change of the loan's rate: from payment `at` on, `percent` a year.
struct RateChangeAt {
    long at;
    double percent;
};

// What CSV and JSON end every row of a schedule with, whatever the options:
// the annual rate its interest is worked at (in percent) and the extra
// principal it takes.
struct RowTerms {
    double rate = 0;                      // percent a year, from the first row
    std::vector<RateChangeAt> changes{};  // then from payment `at` on, in order
    std::vector<double> extras{};         // by row from 0; rows after them take none
    // The table's last column is the extras themselves (the text shows
    // them): CSV and JSON write them once, at the end.
    bool extra_column = false;

    // The rate of the row at `index` (from 0).
    double rate_of(std::size_t index) const {
        double r = rate;
        for (const RateChangeAt& c : changes)
            if (c.at >= 1 && static_cast<std::size_t>(c.at - 1) <= index) r = c.percent;
        return r;
    }
    double extra_of(std::size_t index) const { return index < extras.size() ? extras[index] : 0.0; }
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
    // Rows (from 0) whose first cell the text marks with a '*': those whose
    // rate changes.
    std::vector<std::size_t> marked{};
    // A schedule's rate and extra of each row, which CSV and JSON end its
    // rows with (every schedule has them; other tables none).
    std::optional<RowTerms> row_terms{};
    // The same loan without its extra payments, in the schedule's rounding,
    // which the SVG draws beside it (a drop-in plan's).
    std::optional<formulas::Loan> beside{};
    // A grid: the first column names the row, every other column is one
    // figure (`cell_key`) at the value its key names (`across_key`). JSON
    // gives its rows as arrays under a list of the column keys (the keys can
    // repeat: rates that step below 0 all stand at 0); CSV gives a row per
    // cell, under the fixed header "row key,across_key,cell_key".
    bool grid = false;
    std::string across_key{};
    std::string cell_key{};

    // The columns CSV and JSON write from the rows, before a schedule's
    // rate and extra.
    std::size_t data_columns() const {
        return columns.size() - (row_terms && row_terms->extra_column && !columns.empty() ? 1 : 0);
    }

    values::TableView view() const {
        return schedule ? values::TableView(*schedule) : values::TableView(rows);
    }
};

// What one subcommand computed. Notes are the screen's warnings; a
// subcommand that can warn says so (`warns`), and then its CSV row has a
// notes column and its JSON a "notes" list, empty or not.
struct Result {
    std::string command{};
    std::vector<Item> inputs{};
    std::vector<Item> figures{};
    std::vector<std::string> notes{};
    bool warns = false;
    std::vector<ResultTable> tables{};
    // The schedule that --chart draws under the figures (in text alone).
    std::optional<values::Schedule> chart{};
    // Where the rate changes, in the order of the payments: the pictures
    // mark them.
    std::vector<RateChangeAt> rate_changes{};
    // The loan's payments a year, for the workbook's formulas.
    int per_year = 12;
    // The loan's terms when any is given beyond the screens' monthly loan
    // (accelerated, compounded or by the day), which the workbook follows.
    std::optional<formulas::Loan> terms{};
};

}  // namespace cli
