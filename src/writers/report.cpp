/*
 * Lays a table out as fixed-column text and returns the finished byte stream. report_bytes owns
 * the channel and picks one of two writers, which turn each cell into text and place it by line
 * and column. Both writers work down the page and from left to right, because the channel answers
 * a step up with a page eject and a step left with a carriage return.
 */
#include "writers/report.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <variant>

#include "values/number_format.h"

namespace writers {

namespace {

// A cell as the report shows it: numbers right-aligned with `decimals`
// decimals (asterisks when too wide), dates as MM/DD/YYYY, texts unchanged.
std::string cell_text(const values::Value& value, int width, int decimals) {
    // Width and decimals affect numbers only. The last branch returns the alternative itself, so a
    // new type in Value needs its own branch unless it converts to std::string.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                return values::str(v, width, decimals);
            } else if constexpr (std::is_same_v<T, values::Date>) {
                return v.to_string();
            } else {
                return v;
            }
        },
        value);
}

// The offset moves every heading except "Pmt. #" and the rule of hyphens, matching the one field
// below whose `offset` is false.
void schedule_heading(PrintChannel& out, int offset) {
    out.say(1, 25 + offset, "Loan");
    out.say(1, 34 + offset, "Applied To");
    out.say(1, 48 + offset, "Current");
    out.say(1, 61 + offset, "Accrued");
    out.say(1, 75 + offset, "Ending");
    out.say(2, 1, "Pmt. #");
    out.say(2, 11 + offset, "Date");
    out.say(2, 24 + offset, "Balance");
    out.say(2, 35 + offset, "Principle");
    out.say(2, 47 + offset, "Interest");
    out.say(2, 60 + offset, "Interest");
    out.say(2, 74 + offset, "Balance");
    out.say(3, 0, std::string(86, '-'));
}

struct Field {
    int column;
    bool offset;
    int width;
    int decimals;
};

// Payment number (the stored text), date, then the five amounts.
constexpr Field kScheduleFields[] = {
    {1, false, 4, 0},  {8, true, 10, 0},  {20, true, 11, 2}, {31, true, 11, 2},
    {44, true, 11, 2}, {56, true, 12, 2}, {69, true, 12, 2},
};

void schedule_row(PrintChannel& out, int line, values::TableView table, std::size_t row,
                  int offset) {
    // A short row prints the cells it has, and cells past the seventh are ignored.
    const std::size_t n = std::min(table.width(row), std::size(kScheduleFields));
    for (std::size_t i = 0; i < n; ++i) {
        const Field& f = kScheduleFields[i];
        // With offset 2 the balance starts at column 22 and fills 11 columns to 32; the principal
        // follows at 33, so a wider field would run into its neighbour.
        out.say(line, f.column + (f.offset ? offset : 0),
                cell_text(table.cell(row, i), f.width, f.decimals));
    }
}

constexpr int kComparisonHeadingColumns[] = {14, 25, 35, 45, 55, 65, 75, 85, 95};
constexpr int kComparisonCellColumns[] = {12, 23, 33, 43, 53, 63, 73, 83, 93};

// Characters `from` (counted from 1) to `from + count - 1`, as far as there are any.
std::string piece(const std::string& s, std::size_t from, std::size_t count) {
    // Without this test substr would throw for a start beyond the end, as when a heading of three
    // characters is asked for its sixth.
    if (from - 1 >= s.size()) return {};
    return s.substr(from - 1, count);
}

}  // namespace

void write_schedule_report(PrintChannel& out, values::TableView table, int offset) {
    schedule_heading(out, offset);
    int line = 4;
    for (std::size_t row = 0; row < table.size(); ++row) {
        schedule_row(out, line, table, row, offset);
        ++line;
        if (line > 55) {
            out.eject();
            schedule_heading(out, offset);
            line = 4;
        }
    }
}

void write_comparison_report(PrintChannel& out, values::TableView table,
                             const std::vector<std::string>& headings, double TERM, int offset) {
    const std::string t = values::ltrim(values::str(TERM, 6, 2));
    const std::string centred = "Loan Comparison Table " + t + " Periods";
    // The column comes from the shorter text `centred`, not from the title printed: for a term of
    // 360, `t` is "360.00", `centred` has 36 characters, and the title starts at (80 - 36) / 2 + 7
    // = 29.
    const int title_col = (80 - static_cast<int>(centred.size())) / 2 + 7;
    out.say(1, title_col, "Loan Comparison Table - Term of " + t + " Periods");

    if (!headings.empty()) {
        const std::string first = values::trim(headings[0]);
        // The first heading is split by character count over two lines, five characters and then
        // up to six, and ignores the offset as the amounts below it do.
        out.say(2, 4, piece(first, 1, 5));
        out.say(3, 4, piece(first, 6, 6));
    }
    for (std::size_t i = 1; i < headings.size() && i <= std::size(kComparisonHeadingColumns);
         ++i) {
        const std::size_t keep = i <= 3 ? 6 : 7;
        out.say(3, kComparisonHeadingColumns[i - 1] + offset,
                piece(values::trim(headings[i]), 1, keep));
    }
    out.say(4, 0, std::string(110, '-'));

    int line = 5;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const std::size_t width = table.width(row);
        if (width > 0) out.say(line, 0, values::rtrim(cell_text(table.cell(row, 0), 11, 0)));
        for (std::size_t i = 1; i < width && i <= std::size(kComparisonCellColumns); ++i) {
            out.say(line, kComparisonCellColumns[i - 1] + offset,
                    cell_text(table.cell(row, i), 10, 2));
        }
        ++line;
    }
}

std::string report_bytes(values::TableView table, const std::vector<std::string>& headings,
                         std::string_view dest, std::string_view prcode1s,
                         std::string_view prcode1r, double TERM) {
    PrintChannel out;
    const bool to_file = dest == "F";
    int offset = kFileOffset;
    if (!to_file) {
        // The control string advances the column but not the line; the CR LF before the first
        // heading sets the column back to 0, so its length does not shift the report.
        out.say(0, 0, prcode1s);
        offset = kPrinterOffset;
    }
    if (headings.size() < 8) {
        write_schedule_report(out, table, offset);
    } else {
        write_comparison_report(out, table, headings, TERM, offset);
    }
    // Written at the current position and before the eject, so these bytes precede the form feed.
    if (!to_file) out.write(prcode1r);
    out.eject();
    return out.take();
}

}  // namespace writers
