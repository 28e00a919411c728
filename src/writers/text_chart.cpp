/*
 * Draws a schedule as two bar charts in text, one for the balance and one for the interest share.
 * chart() does the drawing for both: it fits the rows to the columns left beside the labels, turns
 * each value into a count of glyph steps and prints the cells from the top down. text_chart()
 * picks the glyphs and the scale, and puts the line from marks_line() directly under the balance
 * chart. That line lines up only while marks_line() gets the label width that chart() worked out
 * for itself.
 */
#include "writers/text_chart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "values/number_format.h"
#include "writers/chart_axes.h"

namespace writers {

namespace {

constexpr std::size_t kColumns = 80;

// `steps` must hold `levels` + 1 strings, as a cell is indexed from 0 (blank) to `levels` (full).
struct Glyphs {
    const char* const* steps;  // 0 .. `levels` eighths of a cell
    int levels;
    const char* axis;
    const char* tick_y;
    const char* corner;
    const char* rule;
    const char* tick_x;
    const char* mark;  // where the rate changes
};

constexpr const char* kBlocks[] = {" ", "▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
constexpr const char* kHashes[] = {" ", "#"};
constexpr Glyphs kUnicode{kBlocks, 8, "│", "┤", "└", "─", "┴", "▲"};
constexpr Glyphs kAscii{kHashes, 1, "|", "+", "+", "-", "+", "^"};

// One chart: `heading`, `cells` rows of bars of value(row) on an axis from 0
// to `top` labelled by `label`, the axis line and the years.
std::string chart(const values::Schedule& schedule, const Glyphs& g, const std::string& heading,
                  int cells, double top, const std::function<double(const values::ScheduleRow&)>& value,
                  const std::function<std::string(double)>& label) {
    const auto rows = schedule.rows();
    const std::string labels[] = {label(top), label(top / 2), label(0)};
    std::size_t lw = 0;
    for (const auto& l : labels) lw = std::max(lw, l.size());
    // The label, a space and the axis glyph take lw + 2 columns: labels 8 wide leave 70 for the
    // bars.
    const std::size_t width = picture_width(rows.size(), kColumns - lw - 2);

    std::string out = heading + "\n";
    const int steps = cells * g.levels;
    std::vector<int> level(width);
    for (std::size_t c = 0; c < width; ++c) {
        double v = value(rows[row_of_column(c, width, rows.size())]);
        if (!std::isfinite(v)) v = 0;
        // With 10 cells of 8 steps, a balance of 150000 under a top of 200000 gives level 60 of
        // 80. Clamping keeps values outside the axis at its ends.
        level[c] = static_cast<int>(std::clamp(std::round(v / top * steps), 0.0, double(steps)));
    }
    for (int r = 0; r < cells; ++r) {
        // With 10 cells the half label stands at row 5, whose upper edge is exactly half the top;
        // with 5 cells the half falls within row 2.
        const bool labelled = r == 0 || r == cells / 2;
        out += labelled ? values::right_align(labels[r == 0 ? 0 : 1], lw) + " " + g.tick_y
                        : std::string(lw + 1, ' ') + g.axis;
        const int below = (cells - 1 - r) * g.levels;  // steps under this row
        std::string line;
        // A level of 60 fills the rows whose base is 52 or lower; in row 2, with 56 steps under
        // it, 4 remain and draw a half block, and the rows above get blanks.
        for (std::size_t c = 0; c < width; ++c)
            line += g.steps[std::clamp(level[c] - below, 0, g.levels)];
        while (line.ends_with(' ')) line.pop_back();
        out += line + "\n";
    }
    // The axis line with a tick at each year shown, the years under it.
    std::string axis = values::right_align(labels[2], lw) + " " + g.corner;
    // Plain spaces, one byte a column, so a year can be put in by its column number. The axis line
    // may hold multi-byte glyphs and is therefore only appended to.
    std::string years(lw + 2 + width, ' ');
    std::vector<bool> tick(width, false);
    std::size_t free_from = 0;
    for (const YearTick& t : year_ticks(schedule, width / 6 + 1)) {
        const std::size_t c = column_of_row(t.row, width, rows.size());
        if (c >= width) continue;
        tick[c] = true;
        const std::string year = std::to_string(t.year);
        // A year that would touch the one before or run past the edge is left out, but its tick
        // stays. After a year at column 0 the next can stand at column 5 at the earliest.
        if (c >= free_from && c + year.size() <= width) {
            years.replace(lw + 2 + c, year.size(), year);
            free_from = c + year.size() + 1;
        }
    }
    for (std::size_t c = 0; c < width; ++c) axis += tick[c] ? g.tick_x : g.rule;
    while (years.ends_with(' ')) years.pop_back();
    return out + axis + "\n" + years + "\n";
}

}  // namespace

// The line of marks under a chart whose labels are `lw` wide: each mark at
// its row's column, its rate after it where that meets no later mark and
// stays within the line.
std::string marks_line(const values::Schedule& schedule, const Glyphs& g, std::size_t lw,
                       const std::vector<RateMark>& marks) {
    const std::size_t rows = schedule.rows().size();
    // Must be the same width as in chart(), or the marks would drift from their bars.
    const std::size_t width = picture_width(rows, kColumns - lw - 2);
    std::vector<std::size_t> at;
    for (const RateMark& m : marks)
        if (m.row < rows) at.push_back(column_of_row(m.row, width, rows));
    std::string out = std::string(lw + 2, ' ');
    std::size_t used = 0;  // the columns of the picture written
    for (std::size_t k = 0; k < at.size(); ++k) {
        // Of marks that share a column the first is drawn; a mark is also skipped if its column is
        // already written.
        if (at[k] < used) continue;
        out += std::string(at[k] - used, ' ') + g.mark;
        // `used` counts columns, not bytes: the Unicode mark is three bytes long but one column
        // wide.
        used = at[k] + 1;
        const std::string rate = mark_label(marks[k].percent);
        const std::size_t next = k + 1 < at.size() ? at[k + 1] : width;
        // The strict comparison keeps a blank before the next mark: after a mark at column 10, a
        // rate of 4 characters fits if the next mark is at 16, not at 15.
        if (used + rate.size() < next && used + rate.size() <= width) {
            out += rate;
            used += rate.size();
        }
    }
    return out + "\n";
}

std::string text_chart(const values::Schedule& schedule, bool unicode,
                       const std::vector<RateMark>& rate_changes) {
    if (schedule.rows().empty()) return {};
    const Glyphs& g = unicode ? kUnicode : kAscii;
    double max = 0;
    // The highest balance of any row sets the scale, not the first one.
    for (const auto& r : schedule.rows()) max = std::max(max, r.balance);
    const double top = nice_top(max);
    const std::string heading = rate_changes.empty()
                                    ? "Balance at the start of each payment"
                                    : "Balance at the start of each payment (" +
                                          std::string(g.mark) + " the rate changes)";
    std::string balance = chart(schedule, g, heading, 10, top,
                                [](const values::ScheduleRow& r) { return r.balance; },
                                [top](double v) { return axis_money(v, top); });
    // Repeats the three labels chart() was given, at the top, the half and zero; a change to that
    // label function has to be made here too.
    if (!rate_changes.empty())
        balance += marks_line(schedule, g, std::max({axis_money(top, top).size(),
                                                     axis_money(top / 2, top).size(),
                                                     axis_money(0, top).size()}),
                              rate_changes);
    const std::string share =
        chart(schedule, g, "Interest share of each payment", 5, 100,
              [](const values::ScheduleRow& r) {
                  // Interest of 750 with principal of 250 gives 75 on the axis of 100. A row that
                  // pays nothing counts as 0, which avoids dividing by zero.
                  const double paid = r.interest + r.principal;
                  return paid > 0 ? 100 * r.interest / paid : 0;
              },
              [](double v) { return std::to_string(static_cast<int>(std::lround(v))) + "%"; });
    return balance + "\n" + share;
}

}  // namespace writers
