#include "cli/formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "cli/usage_error.h"
#include "writers/report.h"
#include "writers/wk1_layout.h"
#include "values/number_format.h"

namespace cli {

namespace {

int decimals_of(Kind kind) {
    switch (kind) {
        case Kind::money:
        case Kind::percent:
        case Kind::periods:
            return 2;
        default:
            return 0;
    }
}

// Wider than any figure the forms' limits allow.
constexpr int kPlainWidth = 40;

std::string iso(const values::Date& date) {
    if (date.empty()) return {};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", date.year(), date.month(), date.day());
    return buf;
}

// Thousands separators, rounded to cents, no blanks.
std::string grouped(double v) {
    return values::trim(values::transform(v, "999,999,999,999,999,999,999.99"));
}

// A value as a person reads it on a terminal.
std::string shown(const values::Value& value, Kind kind, bool in_table) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                const std::string number =
                    values::trim(values::str(v, kPlainWidth, decimals_of(kind)));
                switch (kind) {
                    case Kind::money:
                        return in_table ? grouped(v) : "$ " + grouped(v);
                    case Kind::percent:
                        return number + " %";
                    case Kind::periods:
                        return in_table ? number : number + " periods";
                    default:
                        return number;
                }
            } else if constexpr (std::is_same_v<T, values::Date>) {
                return v.to_string();
            } else {
                return kind == Kind::text ? v : values::trim(v);
            }
        },
        value);
}

std::string text_table(const ResultTable& t) {
    std::vector<std::vector<std::string>> cells;
    const values::TableView rows = t.view();
    cells.reserve(rows.size());
    std::vector<std::size_t> widths;
    for (const Column& c : t.columns) widths.push_back(c.label.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& line = cells.emplace_back();
        const std::size_t width = rows.width(i);
        for (std::size_t k = 0; k < t.columns.size(); ++k) {
            line.push_back(k < width ? shown(rows.cell(i, k), t.columns[k].kind, true) : "");
            widths[k] = std::max(widths[k], line.back().size());
        }
    }
    std::string out;
    auto put_line = [&](auto&& cell_of) {
        for (std::size_t k = 0; k < t.columns.size(); ++k) {
            const std::string cell = cell_of(k);
            if (k > 0) out += "  ";
            out += std::string(widths[k] - cell.size(), ' ') + cell;
        }
        out += "\n";
    };
    put_line([&](std::size_t k) { return t.columns[k].label; });
    for (const auto& line : cells) put_line([&](std::size_t k) { return line[k]; });
    return out;
}

std::string text_of(const Result& r) {
    std::size_t width = 0;
    for (const auto* items : {&r.inputs, &r.figures})
        for (const Item& item : *items) width = std::max(width, item.label.size());
    std::string out;
    for (const auto* items : {&r.inputs, &r.figures}) {
        if (items->empty()) continue;
        if (!out.empty()) out += "\n";
        for (const Item& item : *items) {
            out += item.label + std::string(width + 2 - item.label.size(), ' ') +
                   shown(item.value, item.kind, false) + "\n";
        }
    }
    if (!r.notes.empty()) out += "\n";
    for (const std::string& note : r.notes) out += note + "\n";
    for (const ResultTable& t : r.tables) out += "\n" + text_table(t);
    return out;
}

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csv_line(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) out += ',';
        out += csv_field(fields[k]);
    }
    return out + "\r\n";
}

std::string csv_of(const Result& r) {
    std::vector<std::string> head, values;
    if (r.tables.size() > 1)
        throw UsageError("--format csv: a CSV file holds one table; ask for one of them");
    if (r.tables.empty()) {
        for (const auto* items : {&r.inputs, &r.figures})
            for (const Item& item : *items) {
                head.push_back(item.key);
                values.push_back(plain(item.value, item.kind));
            }
        return csv_line(head) + csv_line(values);
    }
    const ResultTable& t = r.tables.front();
    for (const Column& c : t.columns) head.push_back(c.key);
    std::string out = csv_line(head);
    const values::TableView rows = t.view();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        values.clear();
        const std::size_t width = rows.width(i);
        for (std::size_t k = 0; k < t.columns.size(); ++k)
            values.push_back(k < width ? plain(rows.cell(i, k), t.columns[k].kind) : "");
        out += csv_line(values);
    }
    return out;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string json_value(const values::Value& value, Kind kind) {
    if (const auto* number = std::get_if<double>(&value)) {
        const std::string text = plain(*number, kind);
        return text.empty() ? "null" : text;
    }
    if (const auto* date = std::get_if<values::Date>(&value))
        return date->empty() ? "null" : json_string(iso(*date));
    const std::string text = plain(value, kind);
    if (kind == Kind::number && !text.empty() &&
        text.find_first_not_of("0123456789") == std::string::npos)
        return text;
    return json_string(text);
}

std::string json_members(const std::vector<Item>& items) {
    std::string out = "{";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += ", ";
        out += json_string(items[k].key) + ": " + json_value(items[k].value, items[k].kind);
    }
    return out + "}";
}

std::string json_of(const Result& r) {
    std::string out = "{\n  \"command\": " + json_string(r.command) + ",\n";
    out += "  \"inputs\": " + json_members(r.inputs) + ",\n";
    out += "  \"figures\": " + json_members(r.figures);
    if (!r.notes.empty()) {
        out += ",\n  \"notes\": [";
        for (std::size_t k = 0; k < r.notes.size(); ++k)
            out += (k > 0 ? ", " : "") + json_string(r.notes[k]);
        out += "]";
    }
    for (const ResultTable& t : r.tables) {
        const bool arrays = t.rows_as_arrays;
        if (arrays) {
            out += ",\n  " + json_string(t.key + "_columns") + ": [";
            for (std::size_t k = 0; k < t.columns.size(); ++k)
                out += (k > 0 ? ", " : "") + json_string(t.columns[k].key);
            out += "]";
        }
        out += ",\n  " + json_string(t.key) + ": [";
        const values::TableView rows = t.view();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out += (i > 0 ? ",\n    " : "\n    ") + std::string(arrays ? "[" : "{");
            const std::size_t width = rows.width(i);
            for (std::size_t k = 0; k < t.columns.size() && k < width; ++k) {
                if (k > 0) out += ", ";
                if (!arrays) out += json_string(t.columns[k].key) + ": ";
                out += json_value(rows.cell(i, k), t.columns[k].kind);
            }
            out += arrays ? "]" : "}";
        }
        out += rows.empty() ? "]" : "\n  ]";
    }
    return out + "\n}\n";
}

}  // namespace

std::optional<Format> format_named(std::string_view name) {
    if (name == "text") return Format::text;
    if (name == "csv") return Format::csv;
    if (name == "json") return Format::json;
    if (name == "prn") return Format::prn;
    if (name == "wk1") return Format::wk1;
    return std::nullopt;
}

std::string plain(const values::Value& value, Kind kind) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                if (!std::isfinite(v)) return {};
                return values::trim(values::str(v, kPlainWidth, decimals_of(kind)));
            } else if constexpr (std::is_same_v<T, values::Date>) {
                return iso(v);
            } else {
                return kind == Kind::text ? v : values::trim(v);
            }
        },
        value);
}

std::string render(const Result& result, Format format) {
    switch (format) {
        case Format::text:
            return text_of(result);
        case Format::csv:
            return csv_of(result);
        case Format::json:
            return json_of(result);
        case Format::prn:
        case Format::wk1:
            break;
    }
    const auto t = std::find_if(result.tables.begin(), result.tables.end(),
                                [](const ResultTable& table) { return table.printed; });
    if (t == result.tables.end()) throw std::logic_error("prn and wk1 need a printed table");
    if (format == Format::prn)
        return output::report_bytes(t->view(), t->headings, "F", "", "", t->TERM);
    return output::wk1_bytes(t->view(), t->headings);
}

}  // namespace cli
