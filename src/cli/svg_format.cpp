// --format svg: a picture of the table: the schedule's balance and the
// principal, interest and extra principal of each payment (a drop-in plan's
// beside the same loan without its extra payments), or the grid's payments as
// one line a rate across the amounts.
#include <algorithm>
#include <optional>
#include <variant>

#include "cli/cents_rounding.h"
#include "cli/chart_schedule.h"
#include "cli/format.h"
#include "cli/plain.h"
#include "cli/spreadsheet.h"
#include "cli/usage_error.h"
#include "formulas/cents_schedule.h"
#include "formulas/schedule_engine.h"
#include "formulas/loan_steps.h"
#include "formulas/schedule_headings.h"
#include "writers/svg_chart.h"

namespace cli {

namespace {

// The schedule of the loan drawn beside a table's (its loan without the
// extra payments, every other term kept), in its rounding.
values::Schedule beside(const formulas::Loan& loan) {
    if (loan.rounding == formulas::Rounding::cents)
        return *schedule_of(
            cents_schedule_table(formulas::cents_schedule(loan), formulas::payment_headings(), loan));
    values::Schedule s;
    formulas::plain_schedule_into(s, loan);
    s.cut_to_filled();
    return s;
}

}  // namespace

std::string render_svg(const Result& r) {
    const ResultTable& t = printed_table(r);
    if (const auto schedule = schedule_of(t)) {
        const std::size_t n = schedule->filled();
        std::string title = "pelverin " + r.command + ": " +
                            shown(number_item(r, "amount"), Kind::money, false) + " at " +
                            shown(number_item(r, "rate"), Kind::percent, false) + ", " +
                            std::to_string(n) + (n == 1 ? " payment" : " payments");
        if (n > 0 && schedule->row(0).day != values::kNoDay)
            title += " from " + values::row_date(schedule->row(0)).to_string();
        if (t.beside) {
            const values::Schedule without = beside(*t.beside);
            return writers::schedule_svg(*schedule, title, &without, rate_marks(r, *schedule));
        }
        return writers::schedule_svg(*schedule, title, nullptr, rate_marks(r, *schedule));
    }
    if (!t.grid)
        throw UsageError("--format svg: " + r.command + " has no schedule or grid to draw");
    const values::Table grid = rows_of(t.view());
    std::string title =
        "pelverin compare: payments over " + shown(number_item(r, "term"), Kind::periods, false);
    return writers::grid_svg(grid, grid_rates(r), title);
}

}  // namespace cli
