#pragma once

#include <xlsxwriter.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "values/date.h"
#include "values/value.h"
#include "writers/loan_sheet.h"
#include "writers/xlsx_library.h"

// The cells of a workbook as the xlsx writer writes them: their formats, the
// widths their columns take, the library's calls checked, and the names a
// formula reads ("{amount}") resolved to cells.
namespace writers::xlsx {

// Money in dollars and cents, rates as percentages.
inline constexpr const char* kMoney = "[$$-409]#,##0.00";
inline constexpr const char* kPercent = "0.00%";
// The fill of the cells the reader may change.
inline constexpr lxw_color_t kInputFill = 0xFFF2CC;

// The characters a number takes as its format shows it (a percentage as the
// percent it is).
std::size_t shown_width(double v, SheetFormat format);

// The 1900 date system, which counts a February 29 of 1900 that never was:
// from March 1900 on, the worksheet's serial; before it, 1 January 1900 is 1.
double serial(const values::Date& date);

// The number a value stands for in a cell: a date as its serial, a text as 0.
double number_of(const values::Value& v);

// What the cell of an item holds: a percentage as a fraction.
double stored(const SheetItem& item);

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

std::string resolve(const std::string& formula, const Names& names);

const std::string& name_of(const Names& names, const std::string& key);

// The defined name of an item: its key with a capital ("amount_range" is
// Amount_range).
std::string defined_name(const std::string& key);

// Whether the sheet has the item `key`, and the number its cell holds.
bool has_item(const LoanSheet& sheet, const std::string& key);
double item_number(const LoanSheet& sheet, const std::string& key);

}  // namespace writers::xlsx
