#include "cli/spreadsheet.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "cli/format.h"
#include "cli/sheet_figures.h"
#include "cli/sheet_items.h"
#include "cli/sheet_rows.h"
#include "cli/sheet_terms.h"
#include "cli/usage_error.h"
#include "formulas/cents_schedule.h"
#include "formulas/comparison.h"
#include "formulas/payback_search.h"
#include "formulas/schedule_engine.h"
#include "values/table_view.h"
#include "writers/xlsx_writer.h"

namespace cli {

writers::LoanSheet spreadsheet_of(const Result& r) {
    const ResultTable* table = first_printed(r);
    if (!table)
        throw UsageError("--format xlsx: " + r.command +
                         " has no schedule or grid to write as a spreadsheet");
    const bool cents = std::any_of(table->columns.begin(), table->columns.end(),
                                   [](const Column& c) { return c.key == "paid"; });
    const bool extras = std::any_of(table->columns.begin(), table->columns.end(),
                                    [](const Column& c) { return c.key == "extra"; });
    const Terms terms = terms_of(r);
    writers::LoanSheet sheet{.title = "pelverin " + r.command, .cents = cents};
    sheet.extras = extras;
    Formulas formulas = cents ? cents_formulas(r.command, terms) : figure_formulas(r.command, terms);
    if (extras) {
        // What the extras came to against the same loan without them.
        formulas.insert({{"payments_made", "{rows}"},
                         {"extra_paid", "{total_extra}"},
                         {"interest_saved", "{total_interest_without}-{last_accrued}"}});
    }
    for (const Item& item : r.inputs) {
        if (item.key == "in_advance") {
            sheet.items.push_back({std::string(item.key), "Payments in advance (1 yes, 0 no)",
                                   terms->in_advance ? 1.0 : 0.0, writers::SheetFormat::yes_no});
            continue;
        }
        if (item.key != "extra_on") {
            sheet.items.push_back({std::string(item.key), std::string(item.label), item.value,
                                   format_of(item.kind)});
            continue;
        }
        // Each one-off extra: its amount and the payment it is paid with.
        int k = 0;
        for (const formulas::ExtraPayments& e : r.terms->extras) {
            if (e.count != 1) continue;
            const std::string n = std::to_string(++k);
            sheet.items.push_back(
                {"extra_on_" + n, "One-off extra " + n, e.amount, writers::SheetFormat::money});
            sheet.items.push_back({"extra_at_" + n, "Payment of one-off extra " + n,
                                   static_cast<double>(e.from), writers::SheetFormat::count});
        }
        sheet.one_offs = k;
    }
    // A loan paid other than monthly: how often, as an input too.
    if (r.per_year != 12)
        sheet.items.push_back({"per_year", "Payments a year", static_cast<double>(r.per_year),
                               writers::SheetFormat::count});
    if (terms) {
        add_terms(*terms, sheet);
        add_repayment_terms(terms, sheet);
    }
    for (const Item& item : r.figures) {
        const auto f = formulas.find(std::string(item.key));
        sheet.items.push_back({std::string(item.key), std::string(item.label), item.value,
                               format_of(item.kind),
                               f == formulas.end() ? std::string() : f->second});
    }
    if (r.command == "payback") {
        // The schedule's level payment over the payback term (the desired
        // payment is an input); in whole cents over the term of the search,
        // which the schedule may pay off within.
        formulas::Loan loan = terms ? *terms : plain_loan(r);
        const double term = formulas::payback_search(loan, number_item(r, "payment"));
        loan.term = term;
        if (cents) {
            sheet.items.push_back({"schedule_term", "Term of the schedule", term,
                                   writers::SheetFormat::periods, formulas.at("schedule_term")});
            sheet.term_key = "schedule_term";
        }
        if (cents) loan.rounding = formulas::Rounding::cents;
        const double level = cents ? formulas::in_units(formulas::payment_in_cents(loan))
                                   : formulas::level_payment(loan);
        sheet.items.push_back({"level_payment", "Level payment of the schedule", level,
                               writers::SheetFormat::money, formulas.at("level_payment")});
        sheet.payment_key = "level_payment";
        // However low the payment, the search's limit (at the most payments
        // a year the workbook's cell may be given).
        sheet.rows = r.per_year == 12 ? formulas::kPaybackLimit : formulas::payback_limit(52);
    } else if (!table->grid) {
        // However the amount, the rate and the extra payments change, no
        // longer than the term; a payment kept through the rate changes,
        // within 75 years of payments.
        sheet.rows = static_cast<int>(number_item(r, "term"));
        if (terms && terms->keep_payment && !terms->rate_changes.empty())
            sheet.rows = std::max(
                sheet.rows, static_cast<int>(std::min(75.0 * terms->per_year, formulas::kMaxScheduleTerm)));
    }
    // Beside the rows, those of the same loan without its extra payments,
    // for its figures: in whole cents, and where unrounded rows pay it off
    // in the row that can (the extras of payment and balance, and a plan
    // that runs until it is paid).
    const bool dropin = r.command == "dropin";
    if ((extras || dropin) && (cents || extras || (terms && terms->runs_to_payoff())))
        sheet.without = rows_without(table->beside ? *table->beside
                                     : terms       ? *terms
                                                   : plain_loan(r),
                                     cents);
    if (table->grid) {
        sheet.grid = rows_of(table->view());
        sheet.grid_rates = grid_rates(r);
    } else {
        sheet.schedule = rows_of(table->view());
        if (terms) {
            const double payment = number_item(r, "payment");
            sheet.levels = levels_in_force(*terms, sheet.schedule, payment, cents);
            sheet.levels_without = levels_in_force(*terms, sheet.without, payment, cents);
        }
        sheet.drop_ins = r.command == "dropin";
    }
    return sheet;
}

// Inputs are searched before figures, so a key found in both gives the input. A missing number is
// a logic_error and not a UsageError, since the keys come from the code and not from the user. An
// item holding kNone does count as a number, and comes back as NaN.
double number_item(const Result& r, const std::string& key) {
    for (const auto* items : {&r.inputs, &r.figures})
        for (const Item& item : *items)
            if (item.key == key)
                if (const auto* n = std::get_if<double>(&item.value)) return *n;
    throw std::logic_error("the result has no number " + key);
}

// The filled rows of a table, cell by cell.
values::Table rows_of(const values::TableView& view) {
    values::Table rows;
    // Copying stops at the first row of width 0, so any row after an empty one is left out as
    // well.
    for (std::size_t i = 0; i < view.size() && view.width(i) > 0; ++i) {
        values::Row& row = rows.emplace_back();
        for (std::size_t c = 0; c < view.width(i); ++c) row.push_back(view.cell(i, c));
    }
    return rows;
}

std::vector<double> grid_rates(const Result& r) {
    const formulas::ComparisonSteps rates =
        formulas::comparison_steps(number_item(r, "rate"), number_item(r, "rate_range"));
    return {rates.begin(), rates.end()};
}

std::string xlsx_of(const Result& result) {
    return writers::xlsx_bytes(spreadsheet_of(result));
}

}  // namespace cli
