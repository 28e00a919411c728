#include "cli/spreadsheet.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "cli/cents_rounding.h"
#include "cli/format.h"
#include "cli/usage_error.h"
#include "formulas/cents_schedule.h"
#include "formulas/comparison.h"
#include "formulas/formulas.h"
#include "formulas/payback_search.h"
#include "formulas/schedule_engine.h"
#include "values/table_view.h"
#include "writers/xlsx_writer.h"

namespace cli {

namespace {

// The program's arithmetic of each figure, over the cells of the inputs.
using Formulas = std::map<std::string, std::string>;

const std::string kPayment = "PMT({rate}/{per_year},{term},-{amount})";

// A drop-in plan's figures and those of the loan with the extra payments that
// the rows give alike in either arithmetic.
Formulas with_drop_ins(Formulas figures) {
    figures.insert({{"periods_with", "{rows}"},
                    {"periods_saved", "{periods_without}-{periods_with}"},
                    {"interest_saved", "{interest_without}-{interest_with}"},
                    {"prepayments", "{count_extra}"},
                    {"prepaid", "{total_extra}"}});
    return figures;
}

// The shortest whole term whose level payment does not exceed the desired
// one, and the search's limit when none below it does.
const std::string kPaybackTerm = "IFERROR(MIN(" + std::to_string(formulas::kPaybackLimit) +
                                 ",ROUNDUP(NPER({rate}/12,-{payment},{amount}),0))," +
                                 std::to_string(formulas::kPaybackLimit) + ")";

const std::map<std::string, Formulas>& figure_formulas() {
    static const std::map<std::string, Formulas> formulas = {
        {"payment",
         {{"payment", kPayment},
          {"interest_paid", "{term}*{payment}-{amount}"},
          {"total_paid", "{term}*{payment}"}}},
        {"balance",
         {{"payment", kPayment},
          {"balance",
           "{amount}*(1+{rate}/{per_year})^{paid}-{payment}*((1+{rate}/{per_year})^{paid}-1)/"
           "({rate}/{per_year})"}}},
        {"payback",
         {{"term", kPaybackTerm},
          {"level_payment", kPayment},
          {"total_paid", "{payment}*{term}"},
          {"interest_paid", "{term}*{payment}-{amount}"}}},
        {"dropin", with_drop_ins({{"payment", kPayment},
                                  {"total_paid_without", "{payment}*{term}"},
                                  {"interest_without", "{total_paid_without}-{amount}"},
                                  {"periods_without", "{term}"},
                                  {"interest_with", "{last_accrued}"},
                                  {"total_paid_with", "{amount}+{interest_with}"}})},
    };
    return formulas;
}

// The same in whole cents (--rounding cents): the level payment rounded to
// the cent at the rate in hundredths of a percent, the totals what the rows
// pay; those of the loan without extra payments what its rows beside them
// pay. A payback's schedule runs over the term its search finds, and is paid
// back in as many rows as it has.
std::string cents_payment(const std::string& term) {
    return "ROUND(PMT(ROUND({rate}*10000,0)/10000/{per_year}," + term + ",-ROUND({amount},2)),2)";
}
const std::string kCentsPayment = cents_payment("{term}");

const std::map<std::string, Formulas>& cents_formulas() {
    static const std::map<std::string, Formulas> formulas = {
        {"payment",
         {{"payment", kCentsPayment},
          {"interest_paid", "{last_accrued}"},
          {"total_paid", "ROUND({amount},2)+{interest_paid}"},
          {"final_payment", "{last_paid}"}}},
        {"balance",
         {{"payment", kCentsPayment},
          {"balance",
           "IF({paid}<1,ROUND({amount},2),IF({paid}>{rows},0,INDEX({end_range},{paid})))"},
          {"final_payment", "{last_paid}"}}},
        {"payback",
         {{"term", "{rows}"},
          {"schedule_term", kPaybackTerm},
          {"level_payment", cents_payment("{schedule_term}")},
          {"interest_paid", "{last_accrued}"},
          {"total_paid", "ROUND({amount},2)+{interest_paid}"},
          {"final_payment", "{last_paid}"}}},
        {"dropin", with_drop_ins({{"payment", kCentsPayment},
                                  {"interest_without", "{total_interest_without}"},
                                  {"total_paid_without", "ROUND({amount},2)+{interest_without}"},
                                  {"periods_without", "{rows_without}"},
                                  {"interest_with", "{last_accrued}"},
                                  {"total_paid_with", "ROUND({amount},2)+{interest_with}"},
                                  {"final_payment", "{last_paid}"}})},
    };
    return formulas;
}

writers::SheetFormat format_of(Kind kind) {
    switch (kind) {
        case Kind::money:
            return writers::SheetFormat::money;
        case Kind::percent:
            return writers::SheetFormat::percent;
        case Kind::periods:
            return writers::SheetFormat::periods;
        case Kind::date:
            return writers::SheetFormat::date;
        default:
            return writers::SheetFormat::count;
    }
}

}  // namespace

writers::LoanSheet spreadsheet_of(const Result& r) {
    const ResultTable* table = first_printed(r);
    if (!table)
        throw UsageError("--format xlsx: " + r.command +
                         " has no schedule or grid to write as a spreadsheet");
    const bool cents = std::any_of(table->columns.begin(), table->columns.end(),
                                   [](const Column& c) { return c.key == "paid"; });
    if (std::any_of(table->columns.begin(), table->columns.end(),
                    [](const Column& c) { return c.key == "extra"; }))
        throw UsageError("--format xlsx: the workbook's formulas do not follow --extra and "
                         "--extra-on yet; give another format");
    writers::LoanSheet sheet{.title = "pelverin " + r.command, .cents = cents};
    const auto& all = cents ? cents_formulas() : figure_formulas();
    const auto formulas = all.find(r.command);
    for (const auto* items : {&r.inputs, &r.figures}) {
        for (const Item& item : *items) {
            std::string formula;
            if (items == &r.figures && formulas != all.end()) {
                const auto f = formulas->second.find(item.key);
                if (f != formulas->second.end()) formula = f->second;
            }
            sheet.items.push_back(
                {item.key, item.label, item.value, format_of(item.kind), formula});
        }
        // A loan paid other than monthly: how often, as an input too.
        if (items == &r.inputs && r.per_year != 12)
            sheet.items.push_back({"per_year", "Payments a year", static_cast<double>(r.per_year),
                                   writers::SheetFormat::count});
    }
    if (r.command == "payback") {
        // The schedule's level payment over the payback term (the desired
        // payment is an input); in whole cents over the term of the search,
        // which the schedule may pay off within.
        const double amount = number_item(r, "amount");
        const double rate = number_item(r, "rate");
        const double term = formulas::payback_search(amount, rate / 100, number_item(r, "payment"));
        if (cents) {
            sheet.items.push_back({"schedule_term", "Term of the schedule", term,
                                   writers::SheetFormat::periods,
                                   formulas->second.at("schedule_term")});
            sheet.term_key = "schedule_term";
        }
        const double level = cents ? formulas::in_units(formulas::payment_in_cents(
                                         cents_loan(amount, rate, static_cast<int>(term), {})))
                                   : formulas::PMTAMT(amount, rate / 100, term);
        sheet.items.push_back({"level_payment", "Level payment of the schedule", level,
                               writers::SheetFormat::money, formulas->second.at("level_payment")});
        sheet.payment_key = "level_payment";
        // However low the payment, the search's limit.
        sheet.rows = formulas::kPaybackLimit;
    } else if (!table->grid) {
        // However the amount, the rate and the extra payments change, no
        // longer than the term.
        sheet.rows = static_cast<int>(number_item(r, "term"));
    }
    if (cents && r.command == "dropin") {
        const formulas::Loan without = cents_loan(number_item(r, "amount"), number_item(r, "rate"),
                                                  static_cast<int>(number_item(r, "term")), {});
        for (const formulas::CentsRow& row : formulas::cents_schedule(without).rows)
            sheet.without.push_back(
                {formulas::in_units(row.balance), formulas::in_units(row.interest)});
    }
    if (table->grid) {
        sheet.grid = rows_of(table->view());
        sheet.grid_rates = grid_rates(r);
    } else {
        sheet.schedule = rows_of(table->view());
        sheet.drop_ins = r.command == "dropin";
    }
    return sheet;
}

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
    if (!result.beyond_workbook.empty())
        throw UsageError("--format xlsx: the workbook's formulas do not follow " +
                         result.beyond_workbook + " yet; give another format");
    return writers::xlsx_bytes(spreadsheet_of(result));
}

}  // namespace cli
