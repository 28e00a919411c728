/*
 * Appends a loan's terms to a LoanSheet as labelled cells, and sets the flags and counts that go
 * with them. A cell's key is the name that formula text uses in braces, so the key "interest_only"
 * answers {interest_only} in level_payment. Cells are only ever appended, so the order of calls is
 * the order of the items; spreadsheet_of calls add_terms first, then add_repayment_terms. The
 * latter reads sheet.cents, which must be set by then.
 */
#include "cli/sheet_items.h"

#include "formulas/payment_date.h"
#include "formulas/schedule_engine.h"
#include "writers/sheet_formulas.h"

namespace cli {

void add_terms(const formulas::Loan& terms, writers::LoanSheet& sheet) {
    using formulas::RateCompounding;
    if (compounded(terms)) {
        // Period and daily compounding never get here, so the final 1 serves every compounding
        // other than monthly and semiannual.
        const double periods = terms.compounding == RateCompounding::monthly      ? 12
                               : terms.compounding == RateCompounding::semiannual ? 2
                                                                                  : 1;
        sheet.items.push_back(
            {"compounding", "Compounding periods a year", periods, writers::SheetFormat::count});
    }
    if (terms.compounding == RateCompounding::daily) {
        // Without a funding date, interest runs from one period before the first payment, and the
        // cell gets a formula so that it follows {first}. A given date is a plain input.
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

// `terms` must hold a loan: it is dereferenced unchecked.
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
        // {row_payments} already stands for the payments left, so interest_only is zeroed lest
        // level_payment subtract it again. Clearing funded drops the odd first period's factor,
        // and in_arrears fixes the PMT type at 0. The copy leaves the caller's terms as they were.
        Terms after = terms;
        after->interest_only = 0;
        after->funded = {};
        after.in_arrears = true;
        // In cents the rate keeps eight decimals as a fraction: 0.051234567 becomes 0.05123457.
        const std::string pmt =
            sheet.cents
                ? "ROUND(" +
                      level_payment("ROUND({row_rate}*100000000,0)/100000000", "{row_payments}",
                                    "ROUND({row_balance},2)", after) +
                      ",2)"
                : level_payment("{row_rate}", "{row_payments}", "{row_balance}", after);
        sheet.reamortised = pmt;
    }
    // Interest by the day never enters here; its funding date is the "interest_from" cell of
    // add_terms.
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
        // Plain numbers, such as a term, are shown as counts.
        default:
            return writers::SheetFormat::count;
    }
}

}  // namespace cli
