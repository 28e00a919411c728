#include "writers/xlsx_cells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <variant>

#include "writers/wk1_writer.h"

namespace writers::xlsx {

// The 1900 date system, which counts a February 29 of 1900 that never was:
// from March 1900 on, the worksheet's serial; before it, 1 January 1900 is 1.
double serial(const values::Date& date) {
    const double s = wk1_date_serial(date);
    return s < 61 ? s - 1 : s;
}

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

bool has_item(const LoanSheet& sheet, const std::string& key) {
    return std::any_of(sheet.items.begin(), sheet.items.end(),
                       [&](const SheetItem& item) { return item.key == key; });
}

double item_number(const LoanSheet& sheet, const std::string& key) {
    for (const SheetItem& item : sheet.items)
        if (item.key == key) return stored(item);
    throw std::logic_error("the sheet has no item " + key);
}

}  // namespace writers::xlsx
