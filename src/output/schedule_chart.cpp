#include "output/schedule_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/cp437.h"
#include "values/number_format.h"
#include "writers/chart_axes.h"

namespace output {

using writers::column_of_row;
using writers::year_ticks;

using writers::YearTick;

using writers::axis_money;
using writers::nice_top;
using writers::picture_width;
using writers::row_of_column;

namespace {

// How many half cells of `cells` a value reaches on an axis up to `top`.
int halves(double value, double top, int cells) {
    if (!std::isfinite(value)) return 0;
    const double h = std::round(value / top * 2 * cells);
    return static_cast<int>(std::clamp(h, 0.0, 2.0 * cells));
}

}  // namespace

void draw_schedule_chart(screen::Term& t, const values::Schedule& schedule, int top, int left,
                         int bottom, int right) {
    t.clear(top, left, bottom, right);
    const auto rows = schedule.rows();
    if (rows.empty()) return;
    double max = 0;
    for (const values::ScheduleRow& r : rows) max = std::max({max, r.balance, r.accrued});
    const double y_top = nice_top(max);

    const int plot_top = top + 1;
    const int cells = bottom - top - 2;  // plot rows, over the axis and the years
    const std::string labels[] = {axis_money(y_top, y_top), axis_money(y_top / 2, y_top), "0"};
    std::size_t label_width = 0;
    for (const auto& l : labels) label_width = std::max(label_width, l.size());
    const int axis = left + static_cast<int>(label_width) + 1;
    const int plot_left = axis + 1;
    const auto width =
        picture_width(rows.size(), static_cast<std::size_t>(std::max(1, right - plot_left + 1)));

    const std::string full = screen::cp437("█"), lower = screen::cp437("▄"),
                      shade = screen::cp437("░");
    t.say(top, plot_left, full + " Balance  " + shade + " Interest paid to date");
    for (std::size_t c = 0; c < width; ++c) {
        const values::ScheduleRow& r = rows[row_of_column(c, width, rows.size())];
        const int b = halves(r.balance, y_top, cells);
        const int a = halves(r.accrued, y_top, cells);
        for (int k = 0; k < cells; ++k) {
            const std::string* glyph = b >= 2 * k + 2   ? &full
                                       : b == 2 * k + 1 ? &lower
                                       : a >= 2 * k + 1 ? &shade
                                                        : nullptr;
            if (glyph) t.say(plot_top + cells - 1 - k, plot_left + static_cast<int>(c), *glyph);
        }
    }

    // The money axis: the top, the middle and 0, each at the top edge of its row.
    for (int k = 0; k < cells; ++k) t.say(plot_top + k, axis, screen::cp437("│"));
    t.say(plot_top, left, values::right_align(labels[0], label_width) + " " + screen::cp437("┤"));
    t.say(plot_top + cells / 2, left,
          values::right_align(labels[1], label_width) + " " + screen::cp437("┤"));
    const int axis_row = bottom - 1;
    t.say(axis_row, left, values::right_align(labels[2], label_width) + " " + screen::cp437("└"));
    for (std::size_t c = 0; c < width; ++c)
        t.say(axis_row, plot_left + static_cast<int>(c), screen::cp437("─"));

    // The years, each under its tick where it fits after the one before.
    int free_from = plot_left;
    for (const YearTick& tick : year_ticks(schedule, width / 5 + 1)) {
        // The last row may fall past the plot's last column: no tick there, on
        // the window's border.
        const std::size_t c = column_of_row(tick.row, width, rows.size());
        if (c >= width) continue;
        const int col = plot_left + static_cast<int>(c);
        t.say(axis_row, col, screen::cp437("┴"));
        const std::string year = std::to_string(tick.year);
        if (col >= free_from && col + static_cast<int>(year.size()) - 1 <= right) {
            t.say(bottom, col, year);
            free_from = col + static_cast<int>(year.size()) + 1;
        }
    }
}

}  // namespace output
