#include "cli/spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "cli/cents_rounding.h"
#include "cli/format.h"
#include "cli/schedule_table.h"
#include "cli/usage_error.h"
#include "formulas/cents_schedule.h"
#include "formulas/comparison.h"
#include "formulas/formulas.h"
#include "formulas/payback_search.h"
#include "formulas/payment_date.h"
#include "formulas/schedule_engine.h"
#include "values/table_view.h"
#include "writers/sheet_formulas.h"
#include "writers/xlsx_writer.h"

namespace cli {

namespace {

// The program's arithmetic of each figure, over the cells of the inputs.
using Formulas = std::map<std::string, std::string>;

// The loan's terms beyond its payments a year (none: a level payment at the
// rate / the payments a year); with `annuity`, paid in advance or owing a
// residual as the items "in_advance" (1 or 0) and "residual" say, the
// spreadsheets' type and fv.
struct Terms : std::optional<formulas::Loan> {
    bool annuity = false;
    // From a payment after the first: paid in arrears whatever the first.
    bool in_arrears = false;
};

bool compounded(const formulas::Loan& loan) {
    using formulas::RateCompounding;
    return loan.compounding != RateCompounding::period &&
           loan.compounding != RateCompounding::daily;
}

bool annuity(const Terms& terms) {
    return terms.annuity;
}

// The type and fv of a PMT of the loan after its amount (none: "").
std::string annuity_args(const Terms& terms) {
    if (!annuity(terms)) return "";
    return terms.in_arrears ? ",{residual},0" : ",{residual},IF({in_advance}<>0,1,0)";
}

// The periodic rate at the annual rate `rate` (a formula over the cells) for
// `per_year` payments a year (a cell, or "12"): the rate / per_year, or
// compounded (1 + rate / compounding)^(compounding / per_year) - 1.
std::string period_rate(const std::string& rate, const Terms& terms, const std::string& per_year) {
    if (terms && compounded(*terms))
        return "((1+" + rate + "/{compounding})^({compounding}/" + per_year + ")-1)";
    return rate + "/" + per_year;
}

// Whether the loan has an odd first period of its own (from --funded): by
// the day, the days count themselves.
bool odd_first_period(const Terms& terms) {
    return terms && !terms->funded.empty() &&
           terms->compounding != formulas::RateCompounding::daily;
}

// The level payment of `amount` over `term` payments at `rate`; accelerated,
// the monthly payment over the same years halved (26 a year) or quartered
// (52). Equal principal: its first payment, its part of the amount and a
// period's interest. With an odd first period, the payment that repays the
// amount with it: PMT x (1 + f i)(1 + i)^(t - 1), of the amount less what a
// residual owed with the last payment is worth, R / ((1 + f i)(1 + i)^(t+n-1))
// (over a regular first period, the PMT with that fv).
std::string level_payment(const std::string& rate, const std::string& term,
                          const std::string& amount, const Terms& terms) {
    if (terms && terms->accelerated)
        return "PMT(" + period_rate(rate, terms, "12") + "," + term + "*12/{per_year},-" + amount +
               ")/INT({per_year}/13)";
    // After payments of the interest alone, over the payments left.
    const std::string over =
        terms && terms->interest_only > 0 ? "(" + term + "-{interest_only})" : term;
    const std::string i = period_rate(rate, terms, "{per_year}");
    if (!annuity(terms) && terms && terms->method == formulas::Method::equal_principal)
        return amount + "*(1/" + over + "+" + i + ")";
    if (!odd_first_period(terms))
        return "PMT(" + i + "," + over + ",-" + amount + annuity_args(terms) + ")";
    const std::string first = "(1+{first_fraction}*" + i + ")";
    const std::string owed = annuity(terms) ? "-{residual}/(" + first + "*(1+" + i +
                                                  ")^({first_whole}+" + over + "-1))"
                                            : "";
    return "PMT(" + i + "," + over + ",-(" + amount + owed + "))*" + first + "*(1+" + i +
           ")^({first_whole}-1)";
}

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
// At other than 12 payments a year the limit is 55 years of them. With an
// odd first period the level payment is PMT x (1 + f i)(1 + i)^(t - 1) of
// the amount, and of a residual owed what it is worth over that first
// period: the term of the desired payment and the residual each over that
// factor.
std::string payback_term(const Terms& terms) {
    const std::string limit = terms && terms->per_year != 12
                                  ? std::to_string(formulas::payback_limit(1)) + "*{per_year}"
                                  : std::to_string(formulas::kPaybackLimit);
    const std::string i = period_rate("{rate}", terms, "{per_year}");
    const std::string over =
        odd_first_period(terms)
            ? "/((1+{first_fraction}*" + i + ")*(1+" + i + ")^({first_whole}-1))"
            : "";
    const std::string timing =
        !annuity(terms)            ? ""
        : odd_first_period(terms) ? ",-{residual}" + over
                                   : ",-{residual},IF({in_advance}<>0,1,0)";
    return "IFERROR(MIN(" + limit + ",ROUNDUP(NPER(" + i + ",-{payment}" + over + ",{amount}" +
           timing + "),0))," + limit + ")";
}

// The balance after {paid} payments as the rows give it: the amount before
// the first, nothing after the last.
std::string rows_balance(const std::string& amount) {
    return "IF({paid}<1," + amount + ",IF({paid}>{rows},0,INDEX({end_range},{paid})))";
}

// The figures of `command` in unrounded arithmetic. Rows that run until the
// loan is paid (accelerated, by the day) pay what they pay.
Formulas figure_formulas(const std::string& command, const Terms& terms) {
    const std::string payment = level_payment("{start_rate}", "{term}", "{amount}", terms);
    const std::string i = period_rate("{rate}", terms, "{per_year}");
    const bool to_payoff = terms && terms->runs_to_payoff();
    // A residual is paid with the rest.
    const std::string residual = annuity(terms) ? "+{residual}" : "";
    if (command == "payment") {
        if (to_payoff)
            return {{"payment", payment},
                    {"interest_paid", "{last_accrued}"},
                    {"total_paid", "{amount}+{interest_paid}"}};
        return {{"payment", payment},
                {"interest_paid", "{term}*{payment}" + residual + "-{amount}"},
                {"total_paid", "{term}*{payment}" + residual}};
    }
    if (command == "balance")
        return {{"payment", payment},
                {"balance", to_payoff ? rows_balance("{amount}")
                                      : "{amount}*(1+" + i + ")^{paid}-{payment}*((1+" + i +
                                            ")^{paid}-1)/(" + i + ")"}};
    if (command == "payback")
        return {{"term", payback_term(terms)},
                {"level_payment", payment},
                {"total_paid", "{payment}*{term}" + residual},
                {"interest_paid", "{term}*{payment}" + residual + "-{amount}"}};
    // A plan that runs until it is paid stands beside the rows of the loan
    // without its drop-ins.
    if (command == "dropin" && to_payoff)
        return with_drop_ins({{"payment", payment},
                              {"interest_without", "{total_interest_without}"},
                              {"total_paid_without", "{amount}+{interest_without}"},
                              {"periods_without", "{rows_without}"},
                              {"interest_with", "{last_accrued}"},
                              {"total_paid_with", "{amount}+{interest_with}"}});
    if (command == "dropin")
        return with_drop_ins({{"payment", payment},
                              {"total_paid_without", "{payment}*{term}"},
                              {"interest_without", "{total_paid_without}-{amount}"},
                              {"periods_without", "{term}"},
                              {"interest_with", "{last_accrued}"},
                              {"total_paid_with", "{amount}+{interest_with}"}});
    return {};
}

// The same in whole cents (--rounding cents): the level payment rounded to
// the cent at the rate in whole millionths of a percent, the totals what the rows
// pay; those of the loan without extra payments what its rows beside them
// pay. A payback's schedule runs over the term its search finds, and is paid
// back in as many rows as it has.
std::string cents_payment(const std::string& term, const Terms& terms) {
    return "ROUND(" +
           level_payment("ROUND({start_rate}*100000000,0)/100000000",
                         terms ? "INT(" + term + ")" : term, "ROUND({amount},2)", terms) +
           ",2)";
}

Formulas cents_formulas(const std::string& command, const Terms& terms) {
    // Equal principal pays what its first row after any interest alone paid.
    const std::string payment =
        terms && terms->method == formulas::Method::equal_principal
            ? "INDEX({paid_range}," + std::string(terms->interest_only > 0 ? "{interest_only}+" : "") +
                  "1)"
            : cents_payment("{term}", terms);
    if (command == "payment")
        return {{"payment", payment},
                {"interest_paid", "{last_accrued}"},
                {"total_paid", "ROUND({amount},2)+{interest_paid}"},
                {"final_payment", "{last_paid}"}};
    if (command == "balance")
        return {{"payment", payment},
                {"balance", rows_balance("ROUND({amount},2)")},
                {"final_payment", "{last_paid}"}};
    if (command == "payback")
        return {{"term", "{rows}"},
                {"schedule_term", payback_term(terms)},
                {"level_payment", cents_payment("{schedule_term}", terms)},
                {"interest_paid", "{last_accrued}"},
                {"total_paid", "ROUND({amount},2)+{interest_paid}"},
                {"final_payment", "{last_paid}"}};
    if (command == "dropin")
        return with_drop_ins({{"payment", payment},
                              {"interest_without", "{total_interest_without}"},
                              {"total_paid_without", "ROUND({amount},2)+{interest_without}"},
                              {"periods_without", "{rows_without}"},
                              {"interest_with", "{last_accrued}"},
                              {"total_paid_with", "ROUND({amount},2)+{interest_with}"},
                              {"final_payment", "{last_paid}"}});
    return {};
}

// The cells of the loan's terms beyond its payments a year, after its
// inputs: the compounding periods of its rate, which the reader may change,
// and for interest by the day the day it runs from.
void add_terms(const formulas::Loan& terms, writers::LoanSheet& sheet) {
    using formulas::RateCompounding;
    if (compounded(terms)) {
        const double periods = terms.compounding == RateCompounding::monthly      ? 12
                               : terms.compounding == RateCompounding::semiannual ? 2
                                                                                  : 1;
        sheet.items.push_back(
            {"compounding", "Compounding periods a year", periods, writers::SheetFormat::count});
    }
    if (terms.compounding == RateCompounding::daily) {
        const values::Date from = terms.funded.empty()
                                      ? formulas::period_before(terms.first, terms.per_year)
                                      : terms.funded;
        sheet.items.push_back({"interest_from", "Interest from", from, writers::SheetFormat::date,
                               terms.funded.empty()
                                   ? writers::period_before_formula("{first}", "{per_year}")
                                   : std::string()});
        sheet.daily = true;
    }
    if (terms.interest_only > 0)
        sheet.items.push_back({"interest_only", "Interest alone for payments",
                               static_cast<double>(terms.interest_only),
                               writers::SheetFormat::count});
    if (terms.balloon > 0)
        sheet.items.push_back({"balloon", "Balloon with payment",
                               static_cast<double>(terms.balloon), writers::SheetFormat::count});
    sheet.pays_off = terms.runs_to_payoff();
}

// The cells of how the loan is repaid and of its rates: equal principal;
// each rate change, its payment and its rate, and the level payment a change
// re-amortises to (that of the balance then left over the payments then
// left, after any interest alone; a residual still owed, paid in arrears);
// an odd first period's funding date, whole periods and odd days.
void add_repayment_terms(const Terms& terms, writers::LoanSheet& sheet) {
    sheet.equal_principal = terms->method == formulas::Method::equal_principal;
    sheet.keep_payment = terms->keep_payment;
    int k = 0;
    for (const formulas::RateChange& c : terms->rate_changes) {
        const std::string n = std::to_string(++k);
        sheet.items.push_back({"rate_change_at_" + n, "Rate change " + n + " from payment",
                               static_cast<double>(c.at), writers::SheetFormat::count});
        sheet.items.push_back(
            {"rate_change_" + n, "Rate change " + n, c.rate * 100, writers::SheetFormat::percent});
    }
    sheet.rate_changes = k;
    if (k > 0) {
        Terms after = terms;
        after->interest_only = 0;
        after->funded = {};
        after.in_arrears = true;
        const std::string pmt =
            sheet.cents
                ? "ROUND(" +
                      level_payment("ROUND({row_rate}*100000000,0)/100000000", "{row_payments}",
                                    "ROUND({row_balance},2)", after) +
                      ",2)"
                : level_payment("{row_rate}", "{row_payments}", "{row_balance}", after);
        sheet.reamortised = pmt;
    }
    if (odd_first_period(terms)) {
        const formulas::FirstPeriod p = formulas::first_period(*terms);
        sheet.items.push_back({"funded", "Funded", terms->funded, writers::SheetFormat::date});
        sheet.items.push_back({"first_whole", "Whole periods to the first payment",
                               static_cast<double>(p.whole), writers::SheetFormat::count,
                               writers::first_whole_formula("{first}", "{funded}", "{per_year}")});
        sheet.items.push_back({"first_fraction", "Odd days, as a fraction of a period", p.fraction,
                               writers::SheetFormat::periods,
                               writers::first_fraction_formula("{first}", "{funded}", "{per_year}",
                                                               "{first_whole}")});
    }
}

// The level payment in force at each of the program's `rows` where the
// rate changes re-amortise it, as the schedule works it out: the loan's
// payment, then at each change the level payment of the balance then left
// over the payments then left at the new rate.
std::vector<double> levels_in_force(const formulas::Loan& loan, const values::Table& rows,
                                    double payment, bool cents) {
    std::vector<double> levels;
    if (loan.rate_changes.empty() || loan.keep_payment ||
        loan.method == formulas::Method::equal_principal)
        return levels;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const long at = static_cast<long>(k) + 1;
        const auto change = std::find_if(loan.rate_changes.begin(), loan.rate_changes.end(),
                                         [&](const formulas::RateChange& c) { return c.at == at; });
        if (at > 1 && change != loan.rate_changes.end()) {
            formulas::Loan left = formulas::loan_after_rate_change(loan, *change, at);
            left.amount = std::get<double>(rows[k][2]);
            payment = cents ? formulas::in_units(formulas::payment_in_cents(left))
                            : formulas::level_payment(left);
        }
        levels.push_back(payment);
    }
    return levels;
}

// The screens' monthly loan of a result's inputs, at its payments a year.
formulas::Loan plain_loan(const Result& r) {
    formulas::Loan loan{.amount = number_item(r, "amount"),
                        .rate = number_item(r, "rate") / 100,
                        .term = number_item(r, "term"),
                        .per_year = r.per_year};
    for (const Item& item : r.inputs)
        if (const auto* first = std::get_if<values::Date>(&item.value); first && item.key == "first")
            loan.first = *first;
    return loan;
}

// The loan's terms as the sheet follows them: those of the result, and its
// payments in advance and residual, which are inputs of their own.
Terms terms_of(const Result& r) {
    Terms terms;
    if (r.terms) terms.emplace(*r.terms);
    for (const Item& item : r.inputs) {
        if (item.key != "in_advance" && item.key != "residual") continue;
        if (!terms) terms.emplace(plain_loan(r));
        terms.annuity = true;
        if (item.key == "in_advance") terms->in_advance = item.value == values::Value("yes");
        if (const auto* v = std::get_if<double>(&item.value); v && item.key == "residual")
            terms->residual = *v;
    }
    return terms;
}

// The rows of `loan` without its extra payments, as the program's schedule
// of it in the rounding asked for gives them.
values::Table rows_without(formulas::Loan loan, bool cents) {
    loan.extras.clear();
    loan.payment.reset();
    if (cents) {
        loan.rounding = formulas::Rounding::cents;
        loan.term = std::floor(loan.term);
        return formulas::cents_table(formulas::cents_schedule(loan), true);
    }
    values::Schedule rows;
    formulas::plain_schedule_into(rows, loan);
    return rows_of(schedule_table(std::move(rows), {}, {}).view());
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
    return writers::xlsx_bytes(spreadsheet_of(result));
}

}  // namespace cli
