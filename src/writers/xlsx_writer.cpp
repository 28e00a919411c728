#include "writers/xlsx_writer.h"

#include <stdlib.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <variant>

#include "writers/sheet_formulas.h"
#include "writers/wk1_writer.h"
#include "writers/xlsx_library.h"

namespace writers {

namespace {

namespace fs = std::filesystem;

// Schedule columns.
constexpr int kNumber = 0, kDate = 1, kBalance = 2, kPrincipal = 3, kInterest = 4, kAccrued = 5,
              kEnd = 6, kPaid = 7;

// The column of the extra principal: after the payment's in whole cents.
int extra_column(const LoanSheet& sheet) {
    return sheet.cents ? kPaid + 1 : kPaid;
}

// The columns of the schedule.
int schedule_columns(const LoanSheet& sheet) {
    return 7 + (sheet.cents ? 1 : 0) + (sheet.drop_ins ? 1 : 0);
}

// The 1900 date system, which counts a February 29 of 1900 that never was:
// from March 1900 on, the worksheet's serial; before it, 1 January 1900 is 1.
double serial(const values::Date& date) {
    const double s = wk1_date_serial(date);
    return s < 61 ? s - 1 : s;
}

// A folder of our own for the workbook and the library's scratch files,
// removed with everything in it.
class ScratchDir {
  public:
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pelverin-xlsx-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder for the workbook in " +
                                     fs::path(pattern).parent_path().string());
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

struct Formats {
    lxw_format* bold;
    lxw_format* money;
    lxw_format* percent;
    lxw_format* count;
    lxw_format* periods;
    lxw_format* date;
    lxw_format* bold_money;
    lxw_format* bold_percent;

    explicit Formats(lxw_workbook* book) {
        auto make = [book](const char* number, bool heavy) {
            lxw_format* f = xlsx::library().workbook_add_format(book);
            if (number) xlsx::library().format_set_num_format(f, number);
            if (heavy) xlsx::library().format_set_bold(f);
            return f;
        };
        bold = make(nullptr, true);
        money = make("#,##0.00", false);
        percent = make("0.00\" %\"", false);
        count = make("0", false);
        periods = make("0.00", false);
        date = make("mm/dd/yyyy", false);
        bold_money = make("#,##0.00", true);
        bold_percent = make("0.00\" %\"", true);
    }

    lxw_format* of(SheetFormat format) const {
        switch (format) {
            case SheetFormat::money:
                return money;
            case SheetFormat::percent:
                return percent;
            case SheetFormat::count:
                return count;
            case SheetFormat::periods:
                return periods;
            case SheetFormat::date:
                return date;
        }
        return nullptr;
    }
};

// The characters a number takes as its format shows it.
std::size_t shown_width(double v, SheetFormat format) {
    if (!std::isfinite(v)) return 0;
    if (format == SheetFormat::date) return 10;
    const int decimals = format == SheetFormat::count ? 0 : 2;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    std::size_t digits = std::string(buf).find('.');
    if (digits == std::string::npos) digits = std::char_traits<char>::length(buf);
    std::size_t w = std::char_traits<char>::length(buf) + (v < 0 ? 1 : 0);
    if (format == SheetFormat::money) w += (digits - 1) / 3;
    if (format == SheetFormat::percent) w += 2;
    return w;
}

// The widest text of each column, for its width.
class Widths {
  public:
    void fit(int col, std::size_t chars) {
        auto& w = widths_[col];
        w = std::max(w, chars);
    }
    void fit(int col, const values::Value& v, SheetFormat format) {
        if (const auto* n = std::get_if<double>(&v)) fit(col, shown_width(*n, format));
        if (std::holds_alternative<values::Date>(v)) fit(col, 10);
        if (const auto* s = std::get_if<std::string>(&v)) fit(col, s->size());
    }
    void apply(lxw_worksheet* ws) const {
        for (const auto& [col, w] : widths_)
            xlsx::library().worksheet_set_column(ws, static_cast<lxw_col_t>(col),
                                                 static_cast<lxw_col_t>(col),
                                                 static_cast<double>(w) + 2, nullptr);
    }

  private:
    std::map<int, std::size_t> widths_;
};

double number_of(const values::Value& v) {
    if (const auto* n = std::get_if<double>(&v)) return *n;
    if (const auto* d = std::get_if<values::Date>(&v)) return d->empty() ? 0 : serial(*d);
    return 0;
}

// Writes the sheet's cells, checking every call of the library.
class SheetWriter {
  public:
    explicit SheetWriter(lxw_worksheet* ws) : ws_(ws) {}

    void check(lxw_error e) {
        if (e != LXW_NO_ERROR)
            throw std::runtime_error(std::string("the workbook cannot be written: ") +
                                     xlsx::library().lxw_strerror(e));
    }
    void text(int row, int col, const std::string& s, lxw_format* format = nullptr) {
        check(xlsx::library().worksheet_write_string(
            ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), s.c_str(), format));
        widths.fit(col, s.size());
    }
    void number(int row, int col, double v, lxw_format* format) {
        if (!std::isfinite(v)) return;
        check(xlsx::library().worksheet_write_number(ws_, static_cast<lxw_row_t>(row),
                                                     static_cast<lxw_col_t>(col), v, format));
    }
    // A formula without its "=", stored with its value (a value that is not a
    // number is stored as 0).
    void formula(int row, int col, const std::string& f, lxw_format* format, double value) {
        check(xlsx::library().worksheet_write_formula_num(
            ws_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), ("=" + f).c_str(),
            format, std::isfinite(value) ? value : 0));
    }

    Widths widths;

  private:
    lxw_worksheet* ws_;
};

// The names a formula may use, as cell names.
using Names = std::map<std::string, std::string>;

std::string resolve(const std::string& formula, const Names& names) {
    std::string out;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] != '{') {
            out += formula[i];
            continue;
        }
        const std::size_t end = formula.find('}', i);
        const std::string key = formula.substr(i + 1, end - i - 1);
        const auto found = names.find(key);
        if (end == std::string::npos || found == names.end())
            throw std::logic_error("a sheet formula names no cell: " + formula);
        out += found->second;
        i = end;
    }
    return out;
}

const std::string& name_of(const Names& names, const std::string& key) {
    const auto found = names.find(key);
    if (found == names.end()) throw std::logic_error("the sheet has no cell " + key);
    return found->second;
}

// Inputs and figures from `row`, labels in column `col`, values beside them.
void write_items(SheetWriter& w, const LoanSheet& sheet, const Formats& f, int row, int col,
                 Names& names) {
    w.text(row, col, sheet.title, f.bold);
    for (std::size_t k = 0; k < sheet.items.size(); ++k)
        names[sheet.items[k].key] = cell_name(row + 1 + static_cast<int>(k), col + 1, true);
    for (const SheetItem& item : sheet.items) {
        ++row;
        w.text(row, col, item.label);
        w.widths.fit(col + 1, item.value, item.format);
        if (item.formula.empty()) {
            w.number(row, col + 1, number_of(item.value), f.of(item.format));
        } else {
            w.formula(row, col + 1, resolve(item.formula, names), f.of(item.format),
                      number_of(item.value));
        }
    }
}

// Whether the schedule's arithmetic applies a drop-in in row i (from 1).
bool drop_in_applies(double i, double start, double periods) {
    return start >= 1 && start == std::floor(start) && i >= start && i - start < periods;
}

double item_number(const LoanSheet& sheet, const std::string& key) {
    for (const SheetItem& item : sheet.items)
        if (item.key == key) return number_of(item.value);
    throw std::logic_error("the sheet has no item " + key);
}

// The rows of a schedule before its first unfilled one.
int filled_rows(const values::Table& rows) {
    const auto filled =
        std::find_if(rows.begin(), rows.end(), [](const values::Row& r) { return r.size() < 7; });
    return static_cast<int>(std::distance(rows.begin(), filled));
}

// What the figures may name of a schedule of n rows from the sheet's row 2.
void add_schedule_names(int n, int extra, Names& names) {
    const auto col_range = [n](int col) {
        return cell_name(1, col, true) + ":" + cell_name(n, col, true);
    };
    names["total_principal"] = "SUM(" + col_range(kPrincipal) + ")";
    names["total_interest"] = "SUM(" + col_range(kInterest) + ")";
    names["total_extra"] = "SUM(" + col_range(extra) + ")";
    names["last_paid"] = cell_name(n, kPaid, true);
    names["end_range"] = col_range(kEnd);
    names["last_accrued"] = cell_name(n, kAccrued, true);
    names["rows"] = "COUNT(" + col_range(kNumber) + ")";
    names["count_extra"] = "COUNTIF(" + col_range(extra) + ",\">0\")";
}

// The payment's number and date in row i of the schedule (from 1): the first
// date is the input's, each later one follows the date rule from those above.
void write_number_and_date(SheetWriter& w, const Formats& f, const Names& names, int i,
                           const values::Row& row) {
    w.number(i, kNumber, i, f.count);
    w.widths.fit(kNumber, std::to_string(i).size());
    const std::string date =
        i == 1 ? name_of(names, "first")
               : next_date_formula(cell_name(i - 1, kDate),
                                   i == 2 ? std::string() : cell_name(i - 2, kDate));
    w.formula(i, kDate, date, f.date, number_of(row[1]));
    w.widths.fit(kDate, 10);
}

// The money columns of a schedule row, from the balance to the end balance,
// as wide as the row's amounts.
void fit_money_columns(SheetWriter& w, const values::Row& row) {
    for (int c = kBalance; c <= kEnd; ++c)
        w.widths.fit(c, row[static_cast<std::size_t>(c)], SheetFormat::money);
}

// The extra principal a row in whole cents took: what its end balance is
// below its balance less its principal.
double cents_drop_in(const values::Row& row) {
    return std::round((number_of(row[2]) - number_of(row[3]) - number_of(row[6])) * 100) / 100;
}

// A row of the schedule in whole cents: the interest on the balance rounded
// half up to the cent at the rate in hundredths of a percent; the row that
// the payment covers with its interest, or the last of the term, pays the
// balance off; any other pays the level payment and then the extra
// principal of its period, never more than is left.
void write_cents_row(SheetWriter& w, const LoanSheet& sheet, const Formats& f,
                     const Names& names, int i, const values::Row& row) {
    const int r = i;
    const auto at = [r](int col) { return cell_name(r, col); };
    const auto above = [r](int col) { return cell_name(r - 1, col); };
    const std::string& payment = name_of(names, sheet.payment_key);
    const std::string rate = "ROUND(" + name_of(names, "rate") + "*100,0)";
    const std::string pays_off = "OR(ROUND((" + at(kBalance) + "+" + at(kInterest) +
                                 ")*100,0)<=ROUND(" + payment + "*100,0)," + at(kNumber) + "=" +
                                 name_of(names, "term") + ")";
    write_number_and_date(w, f, names, i, row);
    w.formula(r, kBalance, i == 1 ? "ROUND(" + name_of(names, "amount") + ",2)" : above(kEnd),
              f.money, number_of(row[2]));
    w.formula(r, kInterest, "ROUND(ROUND(" + at(kBalance) + "*100,0)*" + rate + "/120000,0)/100",
              f.money, number_of(row[4]));
    w.formula(r, kAccrued,
              i == 1 ? at(kInterest) : "ROUND(" + above(kAccrued) + "+" + at(kInterest) + ",2)",
              f.money, number_of(row[5]));
    w.formula(r, kPaid,
              "IF(" + pays_off + ",ROUND(" + at(kBalance) + "+" + at(kInterest) + ",2)," + payment +
                  ")",
              f.money, number_of(row[7]));
    w.formula(r, kPrincipal, "ROUND(" + at(kPaid) + "-" + at(kInterest) + ",2)", f.money,
              number_of(row[3]));
    std::string end = at(kBalance) + "-" + at(kPrincipal);
    if (sheet.drop_ins) {
        const int extra = extra_column(sheet);
        const std::string s = "INT(" + name_of(names, "start") + ")";
        const std::string a = at(kNumber);
        w.formula(r, extra,
                  "IF(AND(NOT(" + pays_off + ")," + s + ">=1," + a + ">=" + s + "," + a + "-" + s +
                      "<INT(" + name_of(names, "periods") + ")),MIN(ROUND(" +
                      name_of(names, "extra") + ",2),ROUND(" + at(kBalance) + "-" + at(kPrincipal) +
                      ",2)),0)",
                  f.money, cents_drop_in(row));
        end += "-" + cell_name(r, extra);
    }
    w.formula(r, kEnd, "IF(" + pays_off + ",0,ROUND(" + end + ",2))", f.money, number_of(row[6]));
    fit_money_columns(w, row);
    w.widths.fit(kPaid, row[kPaid], SheetFormat::money);
}

void write_schedule(SheetWriter& w, const LoanSheet& sheet, const Formats& f, Names& names) {
    const values::Table& rows = sheet.schedule;
    const int n = filled_rows(rows);
    const int totals = n + 1;

    std::vector<std::string> headings = {"Pmt. #",   "Date",         "Balance",    "Principal",
                                         "Interest", "Accrued Int.", "End Balance"};
    if (sheet.cents) headings.push_back("Paid");
    if (sheet.drop_ins) headings.push_back("Extra Principal");
    const int kExtra = extra_column(sheet);
    for (std::size_t c = 0; c < headings.size(); ++c)
        w.text(0, static_cast<int>(c), headings[c], f.bold);

    const std::string& amount = name_of(names, "amount");
    const std::string& rate = name_of(names, "rate");
    const std::string& payment = name_of(names, sheet.payment_key);
    const double start = sheet.drop_ins ? item_number(sheet, "start") : 0;
    const double periods = sheet.drop_ins ? item_number(sheet, "periods") : 0;
    for (int i = 1; i <= n && sheet.cents; ++i)
        write_cents_row(w, sheet, f, names, i, rows[static_cast<std::size_t>(i - 1)]);
    for (int i = 1; i <= n && !sheet.cents; ++i) {
        const values::Row& row = rows[static_cast<std::size_t>(i - 1)];
        const int r = i;
        const auto at = [r](int col) { return cell_name(r, col); };
        const auto above = [r](int col) { return cell_name(r - 1, col); };
        write_number_and_date(w, f, names, i, row);
        w.formula(r, kBalance, i == 1 ? amount : above(kEnd), f.money, number_of(row[2]));
        w.formula(r, kPrincipal, payment + "-" + at(kInterest), f.money, number_of(row[3]));
        w.formula(r, kInterest, rate + "/100/12*" + at(kBalance), f.money, number_of(row[4]));
        w.formula(r, kAccrued, i == 1 ? at(kInterest) : above(kAccrued) + "+" + at(kInterest),
                  f.money, number_of(row[5]));
        std::string end = at(kBalance) + "-" + at(kPrincipal);
        if (sheet.drop_ins) {
            const std::string s = name_of(names, "start");
            const std::string a = at(kNumber);
            w.formula(
                r, kExtra,
                "IF(AND(" + s + ">=1," + s + "=INT(" + s + ")," + a + ">=" + s + "," + a + "-" + s +
                    "<" + name_of(names, "periods") + ")," + name_of(names, "extra") + ",0)",
                f.money, drop_in_applies(i, start, periods) ? item_number(sheet, "extra") : 0);
            end += "-" + at(kExtra);
        }
        w.formula(r, kEnd, end, f.money, number_of(row[6]));
        fit_money_columns(w, row);
    }
    w.text(totals, kNumber, "Total", f.bold);
    double principal = 0, interest = 0, extra = 0, paid = 0;
    for (int i = 1; i <= n; ++i) {
        const values::Row& row = rows[static_cast<std::size_t>(i - 1)];
        principal += number_of(row[3]);
        interest += number_of(row[4]);
        if (sheet.cents) {
            paid += number_of(row[7]);
            extra += cents_drop_in(row);
        } else if (sheet.drop_ins && drop_in_applies(i, start, periods)) {
            extra += item_number(sheet, "extra");
        }
    }
    if (sheet.cents)
        w.formula(totals, kPaid, "SUM(" + cell_name(1, kPaid) + ":" + cell_name(n, kPaid) + ")",
                  f.bold_money, paid);
    w.formula(totals, kPrincipal, names["total_principal"], f.bold_money, principal);
    w.formula(totals, kInterest, names["total_interest"], f.bold_money, interest);
    w.widths.fit(kPrincipal, shown_width(principal, SheetFormat::money));
    w.widths.fit(kInterest, shown_width(interest, SheetFormat::money));
    if (sheet.drop_ins) w.formula(totals, kExtra, names["total_extra"], f.bold_money, extra);
}

// One of the nine steps around a base: base + d * range, and not below 0
// under the base.
std::string step_formula(const std::string& base, const std::string& range, int d) {
    const std::string v = d < 0 ? base + "-" + std::to_string(-d) + "*" + range
                                : base + "+" + std::to_string(d) + "*" + range;
    return d < 0 ? "MAX(0," + v + ")" : v;
}

void write_grid(SheetWriter& w, const LoanSheet& sheet, const Formats& f, const Names& names) {
    w.text(0, 0, "Loan Amount", f.bold);
    const std::string& term = name_of(names, "term");
    for (int k = 0; k < 9; ++k) {
        const double rate = k < static_cast<int>(sheet.grid_rates.size())
                                ? sheet.grid_rates[static_cast<std::size_t>(k)]
                                : 0;
        w.formula(0, k + 1,
                  step_formula(name_of(names, "rate"), name_of(names, "rate_range"), k - 4),
                  f.bold_percent, rate);
        w.widths.fit(k + 1, shown_width(rate, SheetFormat::percent));
    }
    for (int i = 0; i < static_cast<int>(sheet.grid.size()) && i < 9; ++i) {
        const values::Row& row = sheet.grid[static_cast<std::size_t>(i)];
        const int r = i + 1;
        w.formula(r, 0,
                  step_formula(name_of(names, "amount"), name_of(names, "amount_range"), i - 4),
                  f.bold_money, row.empty() ? 0 : number_of(row[0]));
        if (!row.empty()) w.widths.fit(0, row[0], SheetFormat::money);
        for (int k = 1; k <= 9 && k < static_cast<int>(row.size()); ++k) {
            const std::string rate = cell_name(0, k).insert(1, "$");
            const std::string amount = "$" + cell_name(r, 0);
            w.formula(r, k,
                      "IF(" + rate + "=0,0,PMT(" + rate + "/100/12," + term + ",-" + amount + "))",
                      f.money, number_of(row[static_cast<std::size_t>(k)]));
            w.widths.fit(k, row[static_cast<std::size_t>(k)], SheetFormat::money);
        }
    }
}

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) throw std::runtime_error("the workbook cannot be read back");
    return bytes;
}

}  // namespace

std::string xlsx_bytes(const LoanSheet& sheet) {
    ScratchDir dir;
    const fs::path file = dir.path() / "sheet.xlsx";
    std::string tmpdir = dir.path().string();
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook* book = xlsx::library().workbook_new_opt(file.c_str(), &options);
    if (!book) throw std::runtime_error("the workbook cannot be made");
    try {
        const Formats formats(book);
        lxw_worksheet* ws =
            xlsx::library().workbook_add_worksheet(book, sheet.grid.empty() ? "Schedule" : "Grid");
        if (!ws) throw std::runtime_error("the workbook cannot be made");
        SheetWriter w(ws);
        Names names;
        if (sheet.grid.empty()) {
            add_schedule_names(filled_rows(sheet.schedule), extra_column(sheet), names);
            write_items(w, sheet, formats, 0, schedule_columns(sheet) + 1, names);
            write_schedule(w, sheet, formats, names);
            xlsx::library().worksheet_freeze_panes(ws, 1, 0);
        } else {
            write_items(w, sheet, formats, 0, 11, names);
            write_grid(w, sheet, formats, names);
            xlsx::library().worksheet_freeze_panes(ws, 1, 1);
        }
        w.widths.apply(ws);
    } catch (...) {
        xlsx::library().workbook_close(book);
        throw;
    }
    const lxw_error closed = xlsx::library().workbook_close(book);
    if (closed != LXW_NO_ERROR)
        throw std::runtime_error(std::string("the workbook cannot be written: ") +
                                 xlsx::library().lxw_strerror(closed));
    return read_whole(file);
}

}  // namespace writers
