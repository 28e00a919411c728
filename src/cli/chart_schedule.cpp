/*
 * Gives the pictures a schedule and its rate marks. schedule_of returns the table's own schedule
 * or rebuilds one from its cells, and rate_marks finds rows by the payment number that schedule
 * carries.
 */
#include "cli/chart_schedule.h"

#include <cstdlib>
#include <variant>

namespace cli {

std::optional<values::Schedule> schedule_of(const ResultTable& t) {
    if (t.schedule) return t.schedule;
    if (t.key != "schedule") return std::nullopt;
    const values::TableView rows = t.view();
    values::Schedule s;
    s.reset(rows.size());
    // A row with too few columns ends the copy; the rows before it are kept.
    for (std::size_t i = 0; i < rows.size() && rows.width(i) >= values::kScheduleColumns; ++i) {
        const auto number = [&](std::size_t c) {
            const values::Value v = rows.cell(i, c);
            const double* n = std::get_if<double>(&v);
            return n ? *n : 0.0;
        };
        const values::Value text = rows.cell(i, 0);
        const values::Value date = rows.cell(i, 1);
        const auto* d = std::get_if<values::Date>(&date);
        const auto* pmt = std::get_if<std::string>(&text);
        // The number is read from the text in column 0, so "12" gives 12 and text without leading
        // digits gives 0; a cell that is no text falls back to the row's position.
        s.push({.balance = number(2),
                .principal = number(3),
                .interest = number(4),
                .accrued = number(5),
                .end = number(6),
                .day = d && !d->empty() ? static_cast<std::int32_t>(d->days()) : values::kNoDay,
                .number = pmt ? std::atoi(pmt->c_str()) : static_cast<int>(i + 1)});
    }
    return s;
}

std::vector<writers::RateMark> rate_marks(const Result& result, const values::Schedule& schedule) {
    std::vector<writers::RateMark> out;
    const auto rows = schedule.rows();
    for (const RateChangeAt& c : result.rate_changes)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].number == c.at) {
                out.push_back({.row = i, .percent = c.percent});
                // Only the first row with that number is marked.
                break;
            }
    return out;
}

}  // namespace cli
