/*
 * Carries --rounding cents from the option to the printed table: it declares the choice, builds a
 * loan marked for cents, and lays a computed CentsSchedule out as a ResultTable. whole_term gives
 * the int that cents_loan takes.
 */
#include "cli/cents_rounding.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cli/schedule_table.h"
#include "cli/usage_error.h"

namespace cli {

void declare_rounding(Options& o, std::size_t& target) {
    target = kRoundingNone;
    o.choice("--rounding", "MODE",
             "none: unrounded arithmetic, as the screens; cents: the schedule in\n"
             "whole cents, the last payment paying the loan off",
             {"none", "cents"}, target);
}

int whole_term(double term) {
    if (term != std::floor(term))
        throw UsageError("--term: --rounding cents takes a whole number of periods");
    return static_cast<int>(term);
}

formulas::Loan cents_loan(double amount, double rate, int term, const values::Date& first) {
    return {.amount = amount,
            .rate = rate / 100,
            .term = static_cast<double>(term),
            .first = first,
            .rounding = formulas::Rounding::cents};
}

ResultTable cents_schedule_table(const formulas::CentsSchedule& schedule,
                                 std::vector<std::string> headings, const formulas::Loan& loan) {
    RowTerms terms = row_terms_of(loan);
    // One drop-in in the schedule is enough to give every row an extra, zeros included, so that
    // extras line up with rows by index.
    if (std::any_of(schedule.rows.begin(), schedule.rows.end(),
                    [](const formulas::CentsRow& r) { return r.drop_in != 0; }))
        for (const formulas::CentsRow& r : schedule.rows)
            terms.extras.push_back(formulas::in_units(r.drop_in));
    ResultTable t = schedule_table(values::Schedule{}, std::move(headings), std::move(terms));
    // The empty schedule served only to get the table built; left in place, it would be taken by
    // schedule_of ahead of the rows set next.
    t.schedule.reset();
    t.rows = formulas::cents_table(schedule, true);
    t.columns.push_back({"paid", "Paid", Kind::money});
    return t;
}

Item final_payment_item(const formulas::CentsSchedule& schedule) {
    Item item = final_payment_item();
    item.value = formulas::in_units(schedule.final_payment());
    return item;
}

Item final_payment_item() {
    return {"final_payment", "Final payment", kNone, Kind::money};
}

void set_figure(Result& r, std::string_view key, double value) {
    const auto it = std::find_if(r.figures.begin(), r.figures.end(),
                                 [&](const Item& item) { return item.key == key; });
    // The key comes from the program, not the user, so a missing one is a logic_error and not a
    // UsageError.
    if (it == r.figures.end()) throw std::logic_error("no figure " + std::string(key));
    it->value = value;
}

}  // namespace cli
