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

// The drop-in plan's loan without its extra payments, in the arithmetic of
// its table.
values::Schedule without_extras(const Result& r, const ResultTable& t) {
    const double amount = number_item(r, "amount"), rate = number_item(r, "rate"),
                 term = number_item(r, "term");
    values::Date first{};
    for (const Item& item : r.inputs)
        if (const auto* d = std::get_if<values::Date>(&item.value); d && item.key == "first")
            first = *d;
    const bool cents = std::any_of(t.columns.begin(), t.columns.end(),
                                   [](const Column& c) { return c.key == "paid"; });
    if (!cents)
        return formulas::plain_schedule(number_item(r, "payment"), first, amount, rate / 100, term);
    const formulas::Loan loan = cents_loan(amount, rate, static_cast<int>(term), first);
    return *schedule_of(
        cents_schedule_table(formulas::cents_schedule(loan), formulas::payment_headings(), loan));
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
        if (r.command == "dropin") {
            const values::Schedule without = without_extras(r, t);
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
