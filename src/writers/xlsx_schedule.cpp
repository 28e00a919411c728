#include "writers/xlsx_schedule.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "values/paid_off.h"
#include "writers/sheet_formulas.h"

namespace writers::xlsx {

namespace {

// Whether the schedule's arithmetic applies a drop-in in row i (from 1).
bool drop_in_applies(double i, double start, double periods) {
    return start >= 1 && start == std::floor(start) && i >= start && i - start < periods;
}

// The cells of the rate changes: each one's payment and rate.
std::vector<std::pair<std::string, std::string>> rate_change_cells(const LoanSheet& sheet) {
    std::vector<std::pair<std::string, std::string>> changes;
    for (int k = 1; k <= sheet.rate_changes; ++k)
        changes.emplace_back(defined_name("rate_change_at_" + std::to_string(k)),
                             defined_name("rate_change_" + std::to_string(k)));
    return changes;
}

// The annual rate of each of `rows` rows of the program's (as a fraction):
// the rate, changed from each change's payment on.
std::vector<double> row_rates(const LoanSheet& sheet, int rows) {
    std::vector<double> rates;
    double rate = item_number(sheet, "rate");
    for (int i = 1; i <= rows; ++i) {
        for (int k = 1; k <= sheet.rate_changes; ++k)
            if (item_number(sheet, "rate_change_at_" + std::to_string(k)) == i) {
                rate = item_number(sheet, "rate_change_" + std::to_string(k));
                break;
            }
        rates.push_back(rate);
    }
    return rates;
}

// The rows of a schedule before its first unfilled one.
int filled_rows(const values::Table& rows) {
    const auto filled =
        std::find_if(rows.begin(), rows.end(), [](const values::Row& r) { return r.size() < 7; });
    return static_cast<int>(std::distance(rows.begin(), filled));
}

}  // namespace

void add_rate_names(const LoanSheet& sheet, Names& names) {
    names["start_rate"] = changed_rate("1", rate_change_cells(sheet), defined_name("rate"));
}

int sheet_rows(const LoanSheet& sheet) {
    return std::max(sheet.rows, filled_rows(sheet.schedule));
}

void add_schedule_names(int n, const Layout& layout, Names& names) {
    const auto col_range = [n](int col) {
        return cell_name(1, col, true) + ":" + cell_name(std::max(n, 1), col, true);
    };
    const Columns& cols = layout.with;
    const std::string rows = "COUNT(" + col_range(cols.number) + ")";
    const auto last = [&](int col) {
        return "IF(" + rows + "=0,0,INDEX(" + col_range(col) + "," + rows + "))";
    };
    names["rows"] = rows;
    names["total_principal"] = "SUM(" + col_range(cols.principal) + ")";
    names["total_interest"] = "SUM(" + col_range(cols.interest) + ")";
    names["last_paid"] = last(cols.payment);
    names["paid_range"] = col_range(cols.payment);
    names["last_accrued"] = last(cols.accrued);
    names["end_range"] = col_range(cols.end);
    names["total_extra"] = "SUM(" + col_range(cols.extra) + ")";
    names["count_extra"] = "COUNTIF(" + col_range(cols.extra) + ",\">0\")";
    if (layout.without) {
        names["total_interest_without"] = "SUM(" + col_range(layout.without->interest) + ")";
        names["rows_without"] = "COUNT(" + col_range(layout.without->number) + ")";
    }
}

namespace {

// The extra principal a row in whole cents took: what its end balance is
// below its balance less its principal.
double cents_drop_in(const values::Row& row) {
    return std::round((number_of(row[2]) - number_of(row[3]) - number_of(row[6])) * 100) / 100;
}

// The extra principal of the program's row i (from 1) of a sheet with extra
// payments or drop-ins: as the row says, or what its end balance is below
// its balance less its principal, or as a drop-in plan that pays every
// drop-in applies it.
double program_extra(const LoanSheet& sheet, const values::Row& row, int i) {
    if (sheet.extras) return number_of(row.back());
    if (sheet.cents) return cents_drop_in(row);
    if (sheet.pays_off) return number_of(row[2]) - number_of(row[3]) - number_of(row[6]);
    return drop_in_applies(i, item_number(sheet, "start"), item_number(sheet, "periods"))
               ? item_number(sheet, "extra")
               : 0;
}

// Whether the rows in `cols` take the sheet's extra payments or drop-ins:
// those with an extra column, where the sheet has them.
bool takes_extras(const LoanSheet& sheet, const Columns& cols) {
    return cols.extra >= 0 && (sheet.extras || sheet.drop_ins);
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

// The drop-in due with the payment whose number is in the cell `n`: the
// extra with each of the "periods" payments from the "start"; in whole cents
// from the start's whole part, to the cent.
std::string drop_in_due(const Names& names, const std::string& n, bool cents) {
    const std::string& start = name_of(names, "start");
    const std::string& periods = name_of(names, "periods");
    const std::string& extra = name_of(names, "extra");
    if (cents) {
        const std::string s = "INT(" + start + ")";
        return "IF(AND(" + s + ">=1," + n + ">=" + s + "," + n + "-" + s + "<INT(" + periods +
               "))," + to_cent(extra) + ",0)";
    }
    return "IF(AND(" + start + ">=1," + start + "=INT(" + start + ")," + n + ">=" + start + "," +
           n + "-" + start + "<" + periods + ")," + extra + ",0)";
}

// Row i of the schedule in the columns `cols` (from 1; the sheet's row i
// under the headings). The number column says whether the row is part of the
// loan: the first row is when the term has one payment, each later one when
// the row above left a balance and the term goes on. Every other cell of a
// row that is not part of it is blank. `program` is the program's row, or
// nullptr past its end. Columns without an extra column are the same loan
// without its extra payments.
//
// In unrounded arithmetic the interest is the balance at the period's rate
// and the principal the payment less it. In whole cents the interest is the
// balance in cents at the rate in hundredths of a percent over 120000,
// rounded half up; the row that the payment covers with its interest, or the
// last of the term, pays the balance off, any other pays the level payment
// and then the extra principal of its period, never more than is left.
//
// The row's rate is the rate of the change at its payment, or the row
// above's; where the changes re-amortise, the level payment in force is the
// re-amortised one at a change, or the row above's. Equal principal pays its
// part of the principal and the interest, the last row the rest. An odd
// first period gives the first row its own interest. `rate_value` and
// `level_value` are the program's for the row.
void write_row(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
               const Columns& cols, int i, const values::Row* program, double rate_value,
               double level_value) {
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

    // The level payment in force: the sheet's, or as the rate changes
    // re-amortised it.
    const std::string level_payment = cols.level >= 0 ? at(cols.level) : payment;
    // The row's payment: the interest alone for the first payments of a loan
    // that starts so, the level payment after them, or equal principal's
    // part and the interest; a row of the interest alone never pays the
    // loan off.
    const bool interest_only = has_item(sheet, "interest_only");
    const std::string alone =
        interest_only ? at(cols.number) + "<=" + name_of(names, "interest_only") : std::string();
    // Equal principal: the part of the principal each row repays.
    const std::string after_interest_only =
        interest_only ? "-" + name_of(names, "interest_only") : std::string();
    const std::string part =
        !sheet.equal_principal ? std::string()
        : sheet.cents          ? "ROUND(ROUND(" + amount + ",2)*100/MAX(1,INT(" + term + ")" +
                            after_interest_only + "),0)/100"
                               : amount + "/(" + term + after_interest_only + ")";
    const std::string due_payment =
        sheet.equal_principal ? part + "+" + at(cols.interest) : level_payment;
    const std::string row_payment =
        interest_only ? "IF(" + alone + "," + at(cols.interest) + "," + due_payment + ")"
                      : due_payment;
    const auto after_alone = [&](const std::string& pays) {
        return interest_only ? "AND(NOT(" + alone + ")," + pays + ")" : pays;
    };
    // The last row of the term (of the rows, for a kept payment), or the one
    // the balloon is paid with.
    const std::string rows_end = sheet.keep_payment ? std::to_string(sheet_rows(sheet)) : term;
    const std::string last = has_item(sheet, "balloon")
                                 ? "MIN(" + rows_end + "," + name_of(names, "balloon") + ")"
                                 : rows_end;
    const std::string number = i == 1 ? "IF(" + term + ">=1,1,\"\")"
                                      : "IF(" + above(cols.number) + "=\"\",\"\",IF(AND(" +
                                            above(cols.end) + ">=" + values::kLeastOwedText +
                                            "," + std::to_string(i) + "<=" + last + ")," +
                                            std::to_string(i) + ",\"\"))";
    if (program) {
        w.formula(r, cols.number, number, f.of(SheetFormat::count), i);
    } else {
        w.blank_formula(r, cols.number, number, f.of(SheetFormat::count));
    }
    put(cols.date, date_formula(names, cols, i), SheetFormat::date, value(1));
    const auto changes = rate_change_cells(sheet);
    put(cols.rate,
        changes.empty() ? name_of(names, "rate")
                        : changed_rate(at(cols.number), changes,
                                       i == 1 ? name_of(names, "rate") : above(cols.rate)),
        SheetFormat::percent, rate_value);
    if (cols.level >= 0) {
        // At a change within the interest alone, the payment after it; at
        // any other, over the payments left.
        std::string changed;
        for (const auto& [when, _] : changes)
            changed += (changed.empty() ? "" : ",") + at(cols.number) + "=" + when;
        const std::string left =
            "INT(" + term + ")-" +
            (interest_only ? "IF(" + alone + "," + name_of(names, "interest_only") + "," +
                                 at(cols.number) + "-1)"
                           : "(" + at(cols.number) + "-1)");
        Names row = names;
        row["row_balance"] = at(cols.balance);
        row["row_payments"] = "(" + left + ")";
        row["row_rate"] = at(cols.rate);
        put(cols.level,
            i == 1 ? payment
                   : "IF(OR(" + changed + ")," + resolve(sheet.reamortised, row) + "," +
                         above(cols.level) + ")",
            SheetFormat::money, level_value);
    }

    const bool extras = takes_extras(sheet, cols);
    const double extra_value = program && extras ? program_extra(sheet, *program, i) : 0;
    // The extras due with the row, in whole cents with `cents`.
    const auto due = [&](bool cents) {
        return sheet.extras ? extras_due(sheet, names, at(cols.number), cents)
                            : drop_in_due(names, at(cols.number), cents);
    };
    std::string end = at(cols.balance) + "-" + at(cols.principal);
    if (cols.extra >= 0) end += "-" + at(cols.extra);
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
    // The first row of an odd first period: its interest on 1 of balance at
    // the periodic rate `rate`; any other row's is that rate.
    const bool odd = i == 1 && has_item(sheet, "first_fraction");
    const auto first_period = [&](const std::string& rate) {
        return odd ? odd_first_factor(rate, name_of(names, "first_whole"),
                                      name_of(names, "first_fraction"))
                   : rate;
    };
    if (!sheet.cents) {
        put(cols.balance, i == 1 ? amount : above(cols.end), SheetFormat::money, value(2));
        put(cols.interest,
            in_advance(sheet.daily ? at(cols.balance) + "*" + at(cols.rate) + "*(" + days + ")/365"
                       : compounding.empty()
                           ? first_period(at(cols.rate) + "/" + per_year) + "*" + at(cols.balance)
                           : first_period(compounded(at(cols.rate))) + "*" + at(cols.balance)),
            SheetFormat::money, value(4));
        // The row whose payment covers its balance and interest (equal
        // principal: whose balance is no more than its part), or the last
        // of the term, pays the loan off.
        const std::string owed = at(cols.balance) + "+" + at(cols.interest);
        const std::string pays =
            after_alone("OR(" +
                        (sheet.equal_principal ? at(cols.balance) + "<=" + part
                                               : owed + "<=" + level_payment) +
                        "," + at(cols.number) + "=INT(" + last + "))");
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
        // Rows that pay the loan off take no extra, and none more than is
        // left; a plan whose rows pay every payment in full pays every
        // drop-in too.
        if (extras)
            put(cols.extra,
                sheet.pays_off ? "IF(" + pays + ",0,MIN(" + due(false) + "," + at(cols.balance) +
                                     "-" + at(cols.principal) + "))"
                               : due(false),
                SheetFormat::money, extra_value);
        else if (cols.extra >= 0)
            put(cols.extra, "0", SheetFormat::money, 0);
        put(cols.end, end, SheetFormat::money, value(6));
        return;
    }
    const std::string pays_off = after_alone(
        "OR(" +
        (sheet.equal_principal
             ? "ROUND(" + at(cols.balance) + "*100,0)<=ROUND(" + part + "*100,0)"
             : "ROUND((" + at(cols.balance) + "+" + at(cols.interest) + ")*100,0)<=ROUND(" +
                   level_payment + "*100,0)") +
        "," + at(cols.number) + "=" + last + ")");
    put(cols.balance, i == 1 ? to_cent(amount) : above(cols.end), SheetFormat::money, value(2));
    const std::string cents_balance = "ROUND(" + at(cols.balance) + "*100,0)";
    const std::string basis_points = basis_points_of(at(cols.rate));
    // An odd first period's factor to 14 decimals, as a compounded rate
    // below: the program's to 18 may be a half cent of interest exactly,
    // which its noise in doubles would round down.
    const auto first_factor = [&](const std::string& rate) {
        return odd ? "ROUND(" + first_period(rate) + ",14)" : rate;
    };
    std::string interest =
        cents_balance + "*" + first_factor(basis_points + "/" + cents_divisor(names));
    if (sheet.daily) {
        interest = cents_balance + "*" + basis_points + "*(" + days + ")/3650000";
    } else if (!compounding.empty()) {
        // The periodic rate to 14 decimals: the last digits of a power in
        // doubles are noise, and a rate the rows keep to 18 decimals just
        // below a half cent of interest stays below it (and far enough
        // below it for a spreadsheet's ROUND that rounds what is nearly a
        // half as a half).
        interest = cents_balance + "*" +
                   first_factor("ROUND(" + compounded(basis_points + "/10000") + ",14)");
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
    if (extras)
        put(cols.extra,
            "IF(" + pays_off + ",0,MIN(" + due(true) + "," +
                to_cent(at(cols.balance) + "-" + at(cols.principal)) + "))",
            SheetFormat::money, extra_value);
    else if (cols.extra >= 0)
        put(cols.extra, "0", SheetFormat::money, 0);
    put(cols.end, "IF(" + pays_off + ",0," + to_cent(end) + ")", SheetFormat::money, value(6));
}

// The headings, rows and totals of one schedule in `cols`, the program's
// rows `rows` (filled as far as that schedule goes) and the level payments
// in force in them `levels`, over `last` rows; `named` is added to each
// heading.
void write_rows(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
                const Columns& cols, const values::Table& rows, const std::vector<double>& levels,
                int last, const std::string& named) {
    const int n = filled_rows(rows);
    const int totals = last + 1;
    std::vector<std::pair<int, std::string>> headings = {
        {cols.number, "Pmt. #"},     {cols.date, "Date"},
        {cols.balance, "Balance"},   {cols.principal, "Principal"},
        {cols.interest, "Interest"}, {cols.accrued, "Accrued Int."},
        {cols.end, "End Balance"},   {cols.payment, sheet.cents ? "Paid" : "Payment"},
        {cols.rate, "Rate"}};
    if (cols.extra >= 0) headings.emplace_back(cols.extra, "Extra Principal");
    if (cols.level >= 0) headings.emplace_back(cols.level, "Level payment");
    for (const auto& [col, heading] : headings) w.text(0, col, heading + named, f.bold);

    const std::vector<double> rates = row_rates(sheet, n);
    for (int i = 1; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const values::Row* program = i <= n ? &rows[k] : nullptr;
        write_row(w, sheet, f, names, cols, i, program, program ? rates[k] : 0,
                  k < levels.size() ? levels[k] : 0);
        if (program) {
            for (int c = 2; c <= 6; ++c)
                w.widths.fit(cols.number + c, (*program)[static_cast<std::size_t>(c)],
                             SheetFormat::money);
        }
    }
    w.widths.fit(cols.number, std::to_string(last).size());
    w.widths.fit(cols.date, 10);
    for (double rate : rates) w.widths.fit(cols.rate, shown_width(rate * 100, SheetFormat::percent));
    w.widths.fit(cols.rate, shown_width(item_number(sheet, "rate") * 100, SheetFormat::percent));
    for (double level : levels) w.widths.fit(cols.level, shown_width(level, SheetFormat::money));

    // The totals of the rows the program made, under the sheet's last row.
    w.text(totals, cols.number, "Total", f.bold);
    double principal = 0, interest = 0, extra = 0, paid = 0;
    for (int i = 1; i <= n; ++i) {
        const values::Row& row = rows[static_cast<std::size_t>(i - 1)];
        principal += number_of(row[3]);
        interest += number_of(row[4]);
        paid += sheet.cents      ? number_of(row[7])
                : sheet.pays_off ? number_of(row[3]) + number_of(row[4])
                                 : item_number(sheet, sheet.payment_key);
        if (takes_extras(sheet, cols)) extra += program_extra(sheet, row, i);
    }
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
}

}  // namespace

void write_schedule(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names,
                    const Layout& layout) {
    const int last = sheet_rows(sheet);
    write_rows(w, sheet, f, names, layout.with, sheet.schedule, sheet.levels, last, "");
    if (layout.without)
        write_rows(w, sheet, f, names, *layout.without, sheet.without, sheet.levels_without, last,
                   " without extra");
}

}  // namespace writers::xlsx
