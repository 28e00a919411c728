// --format svg: a picture of the table: the schedule's balance and the
// interest and principal of each payment, or the grid's payments as one line
// a rate across the amounts.
#include "cli/chart_schedule.h"
#include "cli/format.h"
#include "cli/plain.h"
#include "cli/spreadsheet.h"
#include "cli/usage_error.h"
#include "writers/svg_chart.h"

namespace cli {

std::string render_svg(const Result& r) {
    const ResultTable& t = printed_table(r);
    if (const auto schedule = schedule_of(t)) {
        std::string title = "pelverin " + r.command + ": " +
                            shown(number_item(r, "amount"), Kind::money, false) + " at " +
                            shown(number_item(r, "rate"), Kind::percent, false) + ", " +
                            std::to_string(schedule->filled()) + " payments";
        if (schedule->filled() > 0 && schedule->row(0).day != values::kNoDay)
            title += " from " + values::row_date(schedule->row(0)).to_string();
        return writers::schedule_svg(*schedule, title);
    }
    if (!t.grid)
        throw UsageError("--format svg: " + r.command + " has no schedule or grid to draw");
    const values::Table grid = rows_of(t.view());
    std::string title =
        "pelverin compare: payments over " + shown(number_item(r, "term"), Kind::periods, false);
    return writers::grid_svg(grid, grid_rates(r), title);
}

}  // namespace cli
