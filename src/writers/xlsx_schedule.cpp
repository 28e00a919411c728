#include "writers/xlsx_schedule.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "writers/sheet_formulas.h"

namespace writers::xlsx {

namespace {

// Whether the schedule's arithmetic applies a drop-in in row i (from 1).
bool drop_in_applies(double i, double start, double periods) {
    return start >= 1 && start == std::floor(start) && i >= start && i - start < periods;
}

// The rows of a schedule before its first unfilled one.
int filled_rows(const values::Table& rows) {
    const auto filled =
        std::find_if(rows.begin(), rows.end(), [](const values::Row& r) { return r.size() < 7; });
    return static_cast<int>(std::distance(rows.begin(), filled));
}

}  // namespace

int sheet_rows(const LoanSheet& sheet) {
    return std::max(sheet.rows, filled_rows(sheet.schedule));
}

void add_schedule_names(int n, const Columns& cols, Names& names) {
    const auto col_range = [n](int col) {
        return cell_name(1, col, true) + ":" + cell_name(std::max(n, 1), col, true);
    };
    const std::string rows = "COUNT(" + col_range(cols.number) + ")";
    const auto last = [&](int col) {
        return "IF(" + rows + "=0,0,INDEX(" + col_range(col) + "," + rows + "))";
    };
    names["rows"] = rows;
    names["total_principal"] = "SUM(" + col_range(cols.principal) + ")";
    names["total_interest"] = "SUM(" + col_range(cols.interest) + ")";
    names["last_paid"] = last(cols.payment);
    names["last_accrued"] = last(cols.accrued);
    names["end_range"] = col_range(cols.end);
    if (cols.extra >= 0) {
        names["total_extra"] = "SUM(" + col_range(cols.extra) + ")";
        names["count_extra"] = "COUNTIF(" + col_range(cols.extra) + ",\">0\")";
    }
    if (cols.balance_without >= 0) {
        names["total_interest_without"] = "SUM(" + col_range(cols.interest_without) + ")";
        names["rows_without"] = "COUNT(" + col_range(cols.balance_without) + ")";
    }
}

namespace {

// The extra principal a row in whole cents took: what its end balance is
// below its balance less its principal.
double cents_drop_in(const values::Row& row) {
    return std::round((number_of(row[2]) - number_of(row[3]) - number_of(row[6])) * 100) / 100;
}

// The rate of the cell `rate` in hundredths of a percent, as the cents rows
// keep it: in whole millionths of a percent.
std::string basis_points_of(const std::string& rate) {
    return "ROUND(" + rate + "*100000000,0)/10000";
}

// What a balance in cents times the rate in hundredths of a percent is
// divided by for a period's interest in cents: 10000 times the payments a
// year.
std::string cents_divisor(const Names& names) {
    const std::string& n = name_of(names, "per_year");
    return n == "12" ? "120000" : "(10000*" + n + ")";
}

// The date of row i (from 1) when the loan is paid `per_year` times a year:
// monthly, by the schedule's date rule from the rows above; every 14 or 7
// days, the row above's date on; twice a month, the first date's day of each
// month and 15 days later or the month's last day; else the first date's day
// every 12 / per_year months, or the month's last day.
std::string date_formula(const Names& names, const Columns& cols, int i) {
    const int r = i;
    const std::string above = cell_name(r - 1, cols.date), number = cell_name(r, cols.number);
    const std::string& first = name_of(names, "first");
    const std::string& n = name_of(names, "per_year");
    const std::string monthly =
        next_date_formula(above, i == 2 ? std::string() : cell_name(r - 2, cols.date));
    if (i == 1) return first;
    if (n == "12") return monthly;
    return "IF(" + n + "=12," + monthly + ",IF(" + n + "=26," + above + "+14,IF(" + n + "=52," +
           above + "+7,IF(" + n + "=24,IF(MOD(" + number + ",2)=1,EDATE(" + first + ",(" + number +
           "-1)/2),MIN(" + above + "+15,EOMONTH(" + above + ",0))),EDATE(" + first + ",(" + number +
           "-1)*12/" + n + ")))))";
}

// A cent amount as the cents schedule rounds it: "ROUND(x,2)".
std::string to_cent(const std::string& x) {
    return "ROUND(" + x + ",2)";
}

// The extra payments due with the payment whose number is in the cell `n`:
// the extra with every extra_every-th payment from extra_from, and each
// one-off extra with its payment; each to the cent with `cents`.
std::string extras_due(const LoanSheet& sheet, const Names& names, const std::string& n,
                       bool cents) {
    const auto amount = [&](const std::string& key) {
        return cents ? to_cent(name_of(names, key)) : name_of(names, key);
    };
    const std::string& from = name_of(names, "extra_from");
    const std::string& every = name_of(names, "extra_every");
    std::string due = "IF(AND(" + from + ">=1," + every + ">=1," + n + ">=" + from + "),IF(MOD(" +
                      n + "-" + from + "," + every + ")=0," + amount("extra") + ",0),0)";
    for (int k = 1; k <= sheet.one_offs; ++k) {
        const std::string K = std::to_string(k);
        due += "+IF(" + n + "=" + name_of(names, "extra_at_" + K) + "," + amount("extra_on_" + K) +
               ",0)";
    }
    return due;
}

// Row i of the schedule (from 1; the sheet's row i under the headings). The
// number column says whether the row is part of the loan: the first row is
// when the term has one payment, each later one when the row above left a
// balance and the term goes on. Every other cell of a row that is not part of
// it is blank. `program` is the program's row, or nullptr past its end.
//
// In unrounded arithmetic the interest is the balance at the rate's twelfth
// and the principal the payment less it. In whole cents the interest is the
// balance in cents at the rate in hundredths of a percent over 120000,
// rounded half up; the row that the payment covers with its interest, or the
// last of the term, pays the balance off, any other pays the level payment
// and then the extra principal of its period, never more than is left.
void write_row(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
               const Columns& cols, int i, const values::Row* program) {
    const int r = i;
    const auto at = [r](int col) { return cell_name(r, col); };
    const auto above = [r](int col) { return cell_name(r - 1, col); };
    const std::string& term = name_of(names, sheet.term_key);
    const std::string& payment = name_of(names, sheet.payment_key);
    const std::string& amount = name_of(names, "amount");
    const std::string live = at(cols.number) + "=\"\"";
    const auto put = [&](int col, const std::string& formula, SheetFormat format, double value) {
        const std::string guarded = "IF(" + live + ",\"\"," + formula + ")";
        if (program) {
            w.formula(r, col, guarded, f.of(format), value);
        } else {
            w.blank_formula(r, col, guarded, f.of(format));
        }
    };
    const auto value = [&](std::size_t c) { return program ? number_of((*program)[c]) : 0.0; };

    // The row's payment: the interest alone for the first payments of a loan
    // that starts so, the level payment after them.
    const std::string row_payment = has_item(sheet, "interest_only")
                                        ? "IF(" + at(cols.number) +
                                              "<=" + name_of(names, "interest_only") + "," +
                                              at(cols.interest) + "," + payment + ")"
                                        : payment;
    // The last row of the term, or the one the balloon is paid with.
    const std::string last =
        has_item(sheet, "balloon") ? "MIN(" + term + "," + name_of(names, "balloon") + ")" : term;
    const std::string number = i == 1 ? "IF(" + term + ">=1,1,\"\")"
                                      : "IF(" + above(cols.number) + "=\"\",\"\",IF(AND(" +
                                            above(cols.end) + ">0," + std::to_string(i) +
                                            "<=" + last + ")," + std::to_string(i) + ",\"\"))";
    if (program) {
        w.formula(r, cols.number, number, f.of(SheetFormat::count), i);
    } else {
        w.blank_formula(r, cols.number, number, f.of(SheetFormat::count));
    }
    put(cols.date, date_formula(names, cols, i), SheetFormat::date, value(1));
    put(cols.rate, name_of(names, "rate"), SheetFormat::percent, item_number(sheet, "rate"));

    const bool drop_ins = cols.extra >= 0;
    const double extra_value =
        !program || !drop_ins ? 0
        : sheet.extras        ? number_of(program->back())
        : sheet.cents
            ? cents_drop_in(*program)
            : (drop_in_applies(i, item_number(sheet, "start"), item_number(sheet, "periods"))
                   ? item_number(sheet, "extra")
                   : 0);
    std::string end = at(cols.balance) + "-" + at(cols.principal);
    if (drop_ins) end += "-" + at(cols.extra);
    const std::string& per_year = name_of(names, "per_year");
    // By the day: the days from the row above's date, the first row's from
    // the day interest runs from.
    const std::string days =
        !sheet.daily
            ? std::string()
            : at(cols.date) + "-" + (i == 1 ? name_of(names, "interest_from") : above(cols.date));
    const std::string compounding =
        has_item(sheet, "compounding") ? name_of(names, "compounding") : std::string();
    // The period's rate at the annual rate `rate`, compounded.
    const auto compounded = [&](const std::string& rate) {
        return "((1+" + rate + "/" + compounding + ")^(" + compounding + "/" + per_year + ")-1)";
    };
    // Paid in advance, the first payment is made on the funding date, with
    // no interest.
    const auto in_advance = [&](const std::string& interest) {
        return i == 1 && has_item(sheet, "in_advance")
                   ? "IF(" + name_of(names, "in_advance") + "<>0,0," + interest + ")"
                   : interest;
    };
    if (!sheet.cents) {
        put(cols.balance, i == 1 ? amount : above(cols.end), SheetFormat::money, value(2));
        put(cols.interest,
            in_advance(sheet.daily ? at(cols.balance) + "*" + at(cols.rate) + "*(" + days + ")/365"
                       : compounding.empty()
                           ? at(cols.rate) + "/" + per_year + "*" + at(cols.balance)
                           : compounded(at(cols.rate)) + "*" + at(cols.balance)),
            SheetFormat::money, value(4));
        // The row whose payment covers its balance and interest, or the last
        // of the term, pays the loan off.
        const std::string owed = at(cols.balance) + "+" + at(cols.interest);
        const std::string pays =
            "OR(" + owed + "<=" + payment + "," + at(cols.number) + "=INT(" + last + "))";
        if (sheet.pays_off) {
            put(cols.payment, "IF(" + pays + "," + owed + "," + row_payment + ")",
                SheetFormat::money,
                program ? number_of((*program)[3]) + number_of((*program)[4]) : 0.0);
            put(cols.principal,
                "IF(" + pays + "," + at(cols.balance) + "," + at(cols.payment) + "-" +
                    at(cols.interest) + ")",
                SheetFormat::money, value(3));
            end = "IF(" + pays + ",0," + end + ")";
        } else {
            put(cols.payment, payment, SheetFormat::money, item_number(sheet, sheet.payment_key));
            put(cols.principal, at(cols.payment) + "-" + at(cols.interest), SheetFormat::money,
                value(3));
        }
        put(cols.accrued,
            i == 1 ? at(cols.interest) : above(cols.accrued) + "+" + at(cols.interest),
            SheetFormat::money, value(5));
        if (sheet.extras) {
            put(cols.extra,
                "IF(" + pays + ",0,MIN(" + extras_due(sheet, names, at(cols.number), false) + "," +
                    at(cols.balance) + "-" + at(cols.principal) + "))",
                SheetFormat::money, extra_value);
        } else if (drop_ins) {
            const std::string& s = name_of(names, "start");
            const std::string a = at(cols.number);
            put(cols.extra,
                "IF(AND(" + s + ">=1," + s + "=INT(" + s + ")," + a + ">=" + s + "," + a + "-" + s +
                    "<" + name_of(names, "periods") + ")," + name_of(names, "extra") + ",0)",
                SheetFormat::money, extra_value);
        }
        put(cols.end, end, SheetFormat::money, value(6));
        return;
    }
    const std::string pays_off = "OR(ROUND((" + at(cols.balance) + "+" + at(cols.interest) +
                                 ")*100,0)<=ROUND(" + payment + "*100,0)," + at(cols.number) + "=" +
                                 last + ")";
    put(cols.balance, i == 1 ? to_cent(amount) : above(cols.end), SheetFormat::money, value(2));
    const std::string cents_balance = "ROUND(" + at(cols.balance) + "*100,0)";
    const std::string basis_points = basis_points_of(at(cols.rate));
    std::string interest = cents_balance + "*" + basis_points + "/" + cents_divisor(names);
    if (sheet.daily) {
        interest = cents_balance + "*" + basis_points + "*(" + days + ")/3650000";
    } else if (!compounding.empty()) {
        // The periodic rate to 14 decimals: the last digits of a power in
        // doubles are noise, and a rate the rows keep to 18 decimals just
        // below a half cent of interest stays below it (and far enough
        // below it for a spreadsheet's ROUND that rounds what is nearly a
        // half as a half).
        interest = cents_balance + "*ROUND(" + compounded(basis_points + "/10000") + ",14)";
    }
    put(cols.interest, in_advance("ROUND(" + interest + ",0)/100"), SheetFormat::money, value(4));
    put(cols.accrued,
        i == 1 ? at(cols.interest) : to_cent(above(cols.accrued) + "+" + at(cols.interest)),
        SheetFormat::money, value(5));
    put(cols.payment,
        "IF(" + pays_off + "," + to_cent(at(cols.balance) + "+" + at(cols.interest)) + "," +
            row_payment + ")",
        SheetFormat::money, value(7));
    put(cols.principal, to_cent(at(cols.payment) + "-" + at(cols.interest)), SheetFormat::money,
        value(3));
    if (sheet.extras) {
        put(cols.extra,
            "IF(" + pays_off + ",0,MIN(" + extras_due(sheet, names, at(cols.number), true) + "," +
                to_cent(at(cols.balance) + "-" + at(cols.principal)) + "))",
            SheetFormat::money, extra_value);
    } else if (drop_ins) {
        const std::string s = "INT(" + name_of(names, "start") + ")";
        const std::string a = at(cols.number);
        put(cols.extra,
            "IF(AND(NOT(" + pays_off + ")," + s + ">=1," + a + ">=" + s + "," + a + "-" + s +
                "<INT(" + name_of(names, "periods") + ")),MIN(" + to_cent(name_of(names, "extra")) +
                "," + to_cent(at(cols.balance) + "-" + at(cols.principal)) + "),0)",
            SheetFormat::money, extra_value);
    }
    put(cols.end, "IF(" + pays_off + ",0," + to_cent(end) + ")", SheetFormat::money, value(6));
}

// Row i of the same loan in whole cents without its extra payments: its
// balance and interest, a row for as long as the row above left a balance
// that its level payment does not pay off within the term. `program` is the
// row's balance and interest, or nullptr past that loan's end.
void write_row_without(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
                       const Columns& cols, int i, const values::Row* program) {
    const int r = i;
    const std::string& payment = name_of(names, sheet.payment_key);
    const std::string b = cell_name(r, cols.balance_without);
    const std::string b_above = cell_name(r - 1, cols.balance_without);
    const std::string i_above = cell_name(r - 1, cols.interest_without);
    const std::string balance =
        i == 1 ? "IF(" + name_of(names, sheet.term_key) + ">=1," +
                     to_cent(name_of(names, "amount")) + ",\"\")"
               : "IF(" + b_above + "=\"\",\"\",IF(OR(ROUND((" + b_above + "+" + i_above +
                     ")*100,0)<=ROUND(" + payment + "*100,0)," + std::to_string(i - 1) +
                     ">=" + name_of(names, sheet.term_key) + "),\"\"," +
                     to_cent(b_above + "-" + to_cent(payment + "-" + i_above)) + "))";
    const std::string interest = "IF(" + b + "=\"\",\"\",ROUND(ROUND(" + b + "*100,0)*" +
                                 basis_points_of(name_of(names, "rate")) + "/" +
                                 cents_divisor(names) + ",0)/100)";
    if (program) {
        w.formula(r, cols.balance_without, balance, f.of(SheetFormat::money),
                  number_of((*program)[0]));
        w.formula(r, cols.interest_without, interest, f.of(SheetFormat::money),
                  number_of((*program)[1]));
    } else {
        w.blank_formula(r, cols.balance_without, balance, f.of(SheetFormat::money));
        w.blank_formula(r, cols.interest_without, interest, f.of(SheetFormat::money));
    }
}

}  // namespace

void write_schedule(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
                    const Columns& cols) {
    const values::Table& rows = sheet.schedule;
    const int n = filled_rows(rows);
    const int last = sheet_rows(sheet);
    const int totals = last + 1;

    std::vector<std::pair<int, std::string>> headings = {
        {cols.number, "Pmt. #"},     {cols.date, "Date"},
        {cols.balance, "Balance"},   {cols.principal, "Principal"},
        {cols.interest, "Interest"}, {cols.accrued, "Accrued Int."},
        {cols.end, "End Balance"},   {cols.payment, sheet.cents ? "Paid" : "Payment"},
        {cols.rate, "Rate"}};
    if (cols.extra >= 0) headings.emplace_back(cols.extra, "Extra Principal");
    if (cols.balance_without >= 0) {
        headings.emplace_back(cols.balance_without, "Balance without extra");
        headings.emplace_back(cols.interest_without, "Interest without extra");
    }
    for (const auto& [col, heading] : headings) w.text(0, col, heading, f.bold);

    const int without = static_cast<int>(sheet.without.size());
    for (int i = 1; i <= last; ++i) {
        const values::Row* program = i <= n ? &rows[static_cast<std::size_t>(i - 1)] : nullptr;
        write_row(w, sheet, f, names, cols, i, program);
        if (cols.balance_without >= 0)
            write_row_without(
                w, sheet, f, names, cols, i,
                i <= without ? &sheet.without[static_cast<std::size_t>(i - 1)] : nullptr);
        if (program) {
            for (int c = 2; c <= 6; ++c)
                w.widths.fit(c, (*program)[static_cast<std::size_t>(c)], SheetFormat::money);
        }
    }
    w.widths.fit(cols.number, std::to_string(last).size());
    w.widths.fit(cols.date, 10);
    w.widths.fit(cols.rate, shown_width(item_number(sheet, "rate") * 100, SheetFormat::percent));

    // The totals of the rows the program made, under the sheet's last row.
    w.text(totals, cols.number, "Total", f.bold);
    double principal = 0, interest = 0, extra = 0, paid = 0, interest_without = 0;
    for (int i = 1; i <= n; ++i) {
        const values::Row& row = rows[static_cast<std::size_t>(i - 1)];
        principal += number_of(row[3]);
        interest += number_of(row[4]);
        paid += sheet.cents      ? number_of(row[7])
                : sheet.pays_off ? number_of(row[3]) + number_of(row[4])
                                 : item_number(sheet, sheet.payment_key);
        if (cols.extra >= 0)
            extra += sheet.extras  ? number_of(row.back())
                     : sheet.cents ? cents_drop_in(row)
                                   : (drop_in_applies(i, item_number(sheet, "start"),
                                                      item_number(sheet, "periods"))
                                          ? item_number(sheet, "extra")
                                          : 0);
    }
    for (const values::Row& row : sheet.without) interest_without += number_of(row[1]);
    const auto sum = [&](int col, double value) {
        w.formula(totals, col,
                  "SUM(" + cell_name(1, col) + ":" + cell_name(std::max(last, 1), col) + ")",
                  f.bold_money, value);
        w.widths.fit(col, shown_width(value, SheetFormat::money));
    };
    sum(cols.principal, principal);
    sum(cols.interest, interest);
    sum(cols.payment, paid);
    if (cols.extra >= 0) sum(cols.extra, extra);
    if (cols.interest_without >= 0) sum(cols.interest_without, interest_without);
    for (const values::Row& row : sheet.without) {
        w.widths.fit(cols.balance_without, row[0], SheetFormat::money);
        w.widths.fit(cols.interest_without, row[1], SheetFormat::money);
    }
}


}  // namespace writers::xlsx
