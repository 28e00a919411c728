/*
 * Fills a worksheet through a Wk1Writer and delivers it as bytes or as a named file. Both ways run
 * lay_out_wk1(), so they get the same cells. The writer has to be opened or created before the
 * layout and closed after it, before the bytes are taken. Rows 0 to 4 hold the blanks and
 * headings, and the number of headings alone decides between the schedule and grid forms.
 */
#include "writers/wk1_layout.h"

#include <charconv>

#include "values/number_format.h"

namespace writers {

namespace {

constexpr int kScheduleColumns = 9;
constexpr int kScheduleWidth = 12;
constexpr int kGridWidth = 15;

void lay_out_schedule_headings(Wk1Writer& w, std::size_t heading_count) {
    for (int c = 0; c < kScheduleColumns; ++c) w.WIDTH123(c, kScheduleWidth);

    // The same two heading lines as the printed report; the caller's headings
    // are screen headings and do not suit the sheet.
    static const char* const line1[] = {"Loan", "Applied To", "Current", "Accrued", "Ending"};
    // Starts at column 2, so that "Loan" stands over "Balance" and "Applied To" over "Principle".
    for (int k = 0; k < 5; ++k) w.WRITE123(2, k + 2, std::string(line1[k]));
    static const char* const line2[] = {"Pmt. #",   "Date",     "Balance", "Principle",
                                        "Interest", "Interest", "Balance"};
    for (int k = 0; k < 7; ++k) w.WRITE123(3, k, std::string(line2[k]));
    // The dashes follow the caller's heading count, though the texts above are fixed; 11 of them
    // leave one column free in a width of 12.
    for (std::size_t k = 0; k < heading_count; ++k) {
        w.WRITE123(4, static_cast<int>(k), std::string(11, '-'));
    }
}

void lay_out_grid_headings(Wk1Writer& w, const std::vector<std::string>& headings) {
    for (std::size_t k = 0; k < headings.size(); ++k) w.WIDTH123(static_cast<int>(k), kGridWidth);
    for (std::size_t k = 0; k < headings.size(); ++k) {
        w.WRITE123(3, static_cast<int>(k), headings[k]);
        w.WRITE123(4, static_cast<int>(k), std::string(15, '-'));
    }
}

}  // namespace

double wk1_number(double value) {
    // The rounding of the report's column: the value shown in 11 characters
    // with 2 decimals, read back. Amounts too wide for it show as asterisks;
    // they are rounded the same way without the column.
    const std::string shown = values::trim(values::str(value, 11, 2));
    double rounded = 0.0;
    const auto [end, ec] = std::from_chars(shown.data(), shown.data() + shown.size(), rounded);
    // Asterisks fail to parse, and text left over after a number counts as a failure too.
    if (ec != std::errc{} || end != shown.data() + shown.size()) {
        rounded = values::round_shown(value, 2);
    }
    // Negative zero compares equal to 0.0, so it is replaced by plain zero here.
    return rounded == 0.0 ? 0.0 : rounded;
}

void lay_out_wk1(Wk1Writer& w, values::TableView table,
                 const std::vector<std::string>& headings) {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 9; ++c) w.WRITE123(r, c, std::string(" "));
    }

    if (headings.size() < 8) {
        lay_out_schedule_headings(w, headings.size());
    } else {
        lay_out_grid_headings(w, headings);
    }

    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t width = table.width(i);
        // Table row 0 goes to sheet row 5, right under the dashes.
        const int sheet_row = static_cast<int>(i) + 5;
        // The shorter of the two counts wins: with 7 headings, a row of 9 cells writes its first
        // 7.
        for (std::size_t j = 0; j < headings.size() && j < width; ++j) {
            const int column = static_cast<int>(j);
            const values::Value cell = table.cell(i, j);
            if (const auto* number = std::get_if<double>(&cell)) {
                w.WRITE123(sheet_row, column, wk1_number(*number));
            } else {
                w.WRITE123(sheet_row, column, cell);
            }
        }
    }
}

std::string wk1_bytes(values::TableView table, const std::vector<std::string>& headings) {
    Wk1Writer w;
    w.open_in_memory();
    lay_out_wk1(w, table, headings);
    w.CLOSE123();
    return w.bytes();
}

std::optional<Wk1Failure> write_wk1(values::TableView table,
                                    const std::vector<std::string>& headings, std::string_view name,
                                    const std::function<void()>& on_created) {
    Wk1Writer w;
    if (!w.CREATE123(name)) return Wk1Failure{Wk1Stage::create, w.error(), w.cancelled()};
    // The default callback is empty, and calling an empty std::function would throw.
    if (on_created) on_created();
    lay_out_wk1(w, table, headings);
    // The layout returns no status, so a failure after creation is reported from the result of
    // closing.
    if (!w.CLOSE123()) return Wk1Failure{Wk1Stage::write, w.error(), w.cancelled()};
    return std::nullopt;
}

}  // namespace writers
