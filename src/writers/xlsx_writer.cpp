#include "writers/xlsx_writer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <variant>

#include "platform/noted_paths.h"
#include "writers/sheet_formulas.h"
#include "writers/wk1_writer.h"
#include "writers/xlsx_library.h"

namespace writers {

namespace {

namespace fs = std::filesystem;

// The columns of a schedule: the program's seven, the payment of each row
// and its annual rate, then the extra principal of a drop-in plan and the
// same loan without its extra payments, where the sheet has them; -1 where
// it has not.
struct Columns {
    int number = 0, date = 1, balance = 2, principal = 3, interest = 4, accrued = 5, end = 6,
        payment = 7, rate = 8;
    int extra = -1, balance_without = -1, interest_without = -1;
    int count = 9;

    explicit Columns(const LoanSheet& sheet) {
        if (sheet.drop_ins || sheet.extras) extra = count++;
        if (!sheet.without.empty()) {
            balance_without = count++;
            interest_without = count++;
        }
    }
};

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
        const std::string parent = tmp && *tmp ? tmp : "/tmp";
        // A name of this process's own, noted before it is made so that no
        // signal comes between the two; mkdir never takes a folder that is there.
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = parent + "/pelverin-xlsx-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1));
            noted_ = platform::NotedPath(name, platform::NotedPath::Kind::folder);
            if (::mkdir(name.c_str(), 0700) == 0) {
                path_ = name;
            } else {
                noted_.forget();
                if (errno != EEXIST) break;
            }
        }
        if (path_.empty())
            throw std::runtime_error("cannot make a scratch folder for the workbook in " + parent);
        workbook_ = platform::NotedPath((path_ / kWorkbook).string());
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The workbook's name in the folder.
    static constexpr const char* kWorkbook = "sheet.xlsx";
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
    // For a signal that ends the program: the workbook, then the folder.
    platform::NotedPath noted_, workbook_;
};

// Money in dollars and cents, rates as percentages.
constexpr const char* kMoney = "[$$-409]#,##0.00";
constexpr const char* kPercent = "0.00%";
// The fill of the cells the reader may change.
constexpr lxw_color_t kInputFill = 0xFFF2CC;

struct Formats {
    lxw_format* bold;
    lxw_format* bold_money;
    lxw_format* bold_percent;

    explicit Formats(lxw_workbook* book) : book_(book) {
        bold = make(nullptr, true, false);
        bold_money = make(kMoney, true, false);
        bold_percent = make(kPercent, true, false);
        for (SheetFormat format : {SheetFormat::money, SheetFormat::percent, SheetFormat::count,
                                   SheetFormat::periods, SheetFormat::date, SheetFormat::yes_no})
            for (bool input : {false, true})
                cells_[{format, input}] = make(number(format), false, input);
    }

    // The format of a cell of `format`, filled as an input's with `input`.
    lxw_format* of(SheetFormat format, bool input = false) const {
        return cells_.at({format, input});
    }

  private:
    static const char* number(SheetFormat format) {
        switch (format) {
            case SheetFormat::money:
                return kMoney;
            case SheetFormat::percent:
                return kPercent;
            case SheetFormat::count:
                return "0";
            case SheetFormat::periods:
                return "0.00";
            case SheetFormat::date:
                return "mm/dd/yyyy";
            case SheetFormat::yes_no:
                return "\"yes\";\"yes\";\"no\"";
        }
        return nullptr;
    }
    lxw_format* make(const char* number, bool heavy, bool input) {
        lxw_format* f = xlsx::library().workbook_add_format(book_);
        if (number) xlsx::library().format_set_num_format(f, number);
        if (heavy) xlsx::library().format_set_bold(f);
        if (input) {
            xlsx::library().format_set_pattern(f, LXW_PATTERN_SOLID);
            xlsx::library().format_set_bg_color(f, kInputFill);
        }
        return f;
    }

    lxw_workbook* book_;
    std::map<std::pair<SheetFormat, bool>, lxw_format*> cells_;
};

// The characters a number takes as its format shows it (a percentage as the
// percent it is).
std::size_t shown_width(double v, SheetFormat format) {
    if (!std::isfinite(v)) return 0;
    if (format == SheetFormat::date) return 10;
    if (format == SheetFormat::yes_no) return 3;
    const int decimals = format == SheetFormat::count ? 0 : 2;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    std::size_t digits = std::string(buf).find('.');
    if (digits == std::string::npos) digits = std::char_traits<char>::length(buf);
    std::size_t w = std::char_traits<char>::length(buf) + (v < 0 ? 1 : 0);
    if (format == SheetFormat::money) w += 1 + (digits - 1) / 3;
    if (format == SheetFormat::percent) w += 1;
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

// What the cell of an item holds: a percentage as a fraction.
double stored(const SheetItem& item) {
    const double v = number_of(item.value);
    return item.format == SheetFormat::percent ? v / 100 : v;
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
    // A formula whose value is the empty text.
    void blank_formula(int row, int col, const std::string& f, lxw_format* format) {
        check(xlsx::library().worksheet_write_formula_str(ws_, static_cast<lxw_row_t>(row),
                                                          static_cast<lxw_col_t>(col),
                                                          ("=" + f).c_str(), format, ""));
    }
    void comment(int row, int col, const std::string& s) {
        check(xlsx::library().worksheet_write_comment(ws_, static_cast<lxw_row_t>(row),
                                                      static_cast<lxw_col_t>(col), s.c_str()));
    }

    Widths widths;

  private:
    lxw_worksheet* ws_;
};

// The names a formula may use: an item's defined name, or a range or
// expression over the table.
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

// The defined name of an item: its key with a capital ("amount_range" is
// Amount_range).
std::string defined_name(const std::string& key) {
    std::string name = key;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Inputs and figures from `row`, labels in column `col`, values beside them;
// each named in `names` and in `cells` by the cell it stands in. The inputs
// (the items without a formula) are filled and noted as the cells to change.
void write_items(SheetWriter& w, const LoanSheet& sheet, const Formats& f, int row, int col,
                 Names& names, Names& cells) {
    w.text(row, col, sheet.title, f.bold);
    for (std::size_t k = 0; k < sheet.items.size(); ++k) {
        names[sheet.items[k].key] = defined_name(sheet.items[k].key);
        cells[sheet.items[k].key] = cell_name(row + 1 + static_cast<int>(k), col + 1, true);
    }
    for (const SheetItem& item : sheet.items) {
        ++row;
        w.text(row, col, item.label);
        w.widths.fit(col + 1, item.value, item.format);
        if (item.formula.empty()) {
            w.number(row, col + 1, stored(item), f.of(item.format, true));
            w.comment(row, col + 1, "change me");
        } else {
            w.formula(row, col + 1, resolve(item.formula, names), f.of(item.format), stored(item));
        }
    }
}

// A term typed in the items at `col` stays within the schedule's `rows`: a
// longer one would run past the last row.
void limit_term(SheetWriter& w, lxw_worksheet* ws, const LoanSheet& sheet, int col, int rows) {
    const auto term = std::find_if(
        sheet.items.begin(), sheet.items.end(),
        [&](const SheetItem& item) { return item.key == sheet.term_key && item.formula.empty(); });
    if (term == sheet.items.end()) return;
    std::string title = "Term of the schedule";
    std::string message =
        "This workbook has " + std::to_string(rows) +
        " rows for the schedule: for a longer term, write it again with pelverin.";
    lxw_data_validation rule{};
    rule.validate = LXW_VALIDATION_TYPE_DECIMAL;
    rule.criteria = LXW_VALIDATION_CRITERIA_BETWEEN;
    rule.minimum_number = 0.01;
    rule.maximum_number = rows + 0.99;
    rule.error_title = title.data();
    rule.error_message = message.data();
    const auto row = static_cast<lxw_row_t>(1 + std::distance(sheet.items.begin(), term));
    w.check(xlsx::library().worksheet_data_validation_cell(ws, row, static_cast<lxw_col_t>(col + 1),
                                                           &rule));
}

// Whether the schedule's arithmetic applies a drop-in in row i (from 1).
bool drop_in_applies(double i, double start, double periods) {
    return start >= 1 && start == std::floor(start) && i >= start && i - start < periods;
}

bool has_item(const LoanSheet& sheet, const std::string& key) {
    return std::any_of(sheet.items.begin(), sheet.items.end(),
                       [&](const SheetItem& item) { return item.key == key; });
}

double item_number(const LoanSheet& sheet, const std::string& key) {
    for (const SheetItem& item : sheet.items)
        if (item.key == key) return stored(item);
    throw std::logic_error("the sheet has no item " + key);
}

// The rows of a schedule before its first unfilled one.
int filled_rows(const values::Table& rows) {
    const auto filled =
        std::find_if(rows.begin(), rows.end(), [](const values::Row& r) { return r.size() < 7; });
    return static_cast<int>(std::distance(rows.begin(), filled));
}

// The rows the sheet has for its schedule: as many as it asks for, and never
// fewer than the program's.
int sheet_rows(const LoanSheet& sheet) {
    return std::max(sheet.rows, filled_rows(sheet.schedule));
}

// What the figures may name of a schedule of n rows from the sheet's row 2.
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
                  f.bold_percent, rate / 100);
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
                      "IF(" + rate + "=0,0,PMT(" + rate + "/12," + term + ",-" + amount + "))",
                      f.of(SheetFormat::money), number_of(row[static_cast<std::size_t>(k)]));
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
    const fs::path file = dir.path() / ScratchDir::kWorkbook;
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
        const std::string sheet_name = sheet.grid.empty() ? "Schedule" : "Grid";
        Names names, cells;
        // Monthly, unless an item says how often the loan is paid.
        names["per_year"] = "12";
        if (sheet.grid.empty()) {
            const Columns cols(sheet);
            const int rows = sheet_rows(sheet);
            add_schedule_names(rows, cols, names);
            write_items(w, sheet, formats, 0, cols.count + 1, names, cells);
            limit_term(w, ws, sheet, cols.count + 1, rows);
            write_schedule(w, sheet, formats, names, cols);
            w.check(xlsx::library().worksheet_autofilter(ws, 0, 0, static_cast<lxw_row_t>(rows),
                                                         static_cast<lxw_col_t>(cols.count - 1)));
            xlsx::library().worksheet_freeze_panes(ws, 1, 0);
        } else {
            write_items(w, sheet, formats, 0, 11, names, cells);
            write_grid(w, sheet, formats, names);
            xlsx::library().worksheet_freeze_panes(ws, 1, 1);
        }
        // Printed across, as wide as one page, with the headings on every
        // page; each item by its name.
        xlsx::library().worksheet_set_landscape(ws);
        xlsx::library().worksheet_fit_to_pages(ws, 1, 0);
        w.check(xlsx::library().worksheet_repeat_rows(ws, 0, 0));
        for (const auto& [key, cell] : cells)
            w.check(xlsx::library().workbook_define_name(book, defined_name(key).c_str(),
                                                         ("=" + sheet_name + "!" + cell).c_str()));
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
