// --format json: one object with the command, its inputs, its figures, the
// screen's notes and the rows of each table.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "cli/format.h"
#include "cli/json_object.h"
#include "cli/plain.h"
#include "cli/row_terms_cells.h"
#include "values/number_format.h"
#include "values/quick_cents.h"

namespace cli {

void json_string(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain_from = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c != '"' && c != '\\' && c >= 0x20) continue;
        out.append(s, plain_from, i - plain_from);
        plain_from = i + 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            out.append(escape, sizeof escape);
        }
    }
    out.append(s, plain_from);
    out += '"';
}

namespace {

void json_value(std::string& out, const values::Value& value, Kind kind) {
    const std::size_t at = out.size();
    if (const auto* number = std::get_if<double>(&value)) {
        append_plain(out, *number, kind);
        if (out.size() == at) out += "null";
        return;
    }
    if (const auto* date = std::get_if<values::Date>(&value)) {
        if (date->empty()) {
            out += "null";
            return;
        }
        out += '"';
        append_iso(out, *date);
        out += '"';
        return;
    }
    append_plain(out, value, kind);
    const std::string_view text = std::string_view(out).substr(at);
    if (kind == Kind::number && !text.empty() &&
        text.find_first_not_of("0123456789") == std::string_view::npos)
        return;
    const std::string copy(text);
    out.resize(at);
    json_string(out, copy);
}

void json_members(std::string& out, const std::vector<Item>& items) {
    out += '{';
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += ", ";
        json_string(out, items[k].key);
        out += ": ";
        json_value(out, items[k].value, items[k].kind);
    }
    out += '}';
}

constexpr std::string_view kRateKey = "\"rate\": ", kExtraKey = "\"extra\": ";

// The rate and the extra that end the row at `index`, each after a comma.
void row_terms_members(std::string& out, RowTermsCells& cells, std::size_t index) {
    out += ", ";
    out += kRateKey;
    out += cells.rate(index);
    out += ", ";
    out += kExtraKey;
    cells.append_extra(out, index);
}

// A schedule row straight from its fields, as json_value writes each cell:
// the payment number, the ISO date (null without one), the five amounts, the
// rate and the extra of the row at `index`. Put together in a buffer (keys
// of at most 40 bytes) and appended once.
void schedule_row(std::string& out, const values::ScheduleRow& row,
                  const std::vector<std::string>& keys, const std::vector<Column>& columns,
                  RowTermsCells& cells, std::size_t index) {
    char buf[640];
    char* p = buf;
    const auto flush = [&] {
        out.append(buf, p);
        p = buf;
    };
    const auto key = [&](std::size_t k) { p = std::copy(keys[k].begin(), keys[k].end(), p); };
    *p++ = '{';
    key(0);
    p = std::to_chars(p, p + 12, row.number).ptr;
    *p++ = ',';
    *p++ = ' ';
    key(1);
    if (row.day == values::kNoDay) {
        p = std::copy_n("null", 4, p);
    } else {
        *p++ = '"';
        if (char* end = values::put_iso_days(p, row.day)) {
            p = end;
        } else {
            flush();
            append_iso(out, values::row_date(row));
        }
        *p++ = '"';
    }
    const double amounts[] = {row.balance, row.principal, row.interest, row.accrued, row.end};
    for (std::size_t k = 0; k < 5; ++k) {
        *p++ = ',';
        *p++ = ' ';
        key(k + 2);
        const Kind kind = columns[k + 2].kind;
        char* end = kind == Kind::money ? values::put_quick_cents(p, amounts[k]) : nullptr;
        if (end) {
            p = end;
            continue;
        }
        flush();
        const std::size_t at = out.size();
        append_plain(out, amounts[k], kind);
        if (out.size() == at) out += "null";
    }
    const auto put = [&](std::string_view text) {
        if (text.size() > 40) {
            flush();
            out += text;
        } else {
            p = std::copy(text.begin(), text.end(), p);
        }
    };
    put(", ");
    put(kRateKey);
    put(cells.rate(index));
    put(", ");
    put(kExtraKey);
    if (char* end = cells.put_extra(p, index)) {
        p = end;
    } else {
        flush();
        cells.append_extra(out, index);
    }
    *p++ = '}';
    flush();
}

}  // namespace

std::string render_json(const Result& r) {
    std::string out;
    json_object(out, r);
    return out;
}

void json_object(std::string& out, const Result& r, const LeadColumn* lead, bool one_line) {
    const char* member = one_line ? ", " : ",\n  ";
    const char* row = one_line ? ", " : ",\n    ";
    out += one_line ? "{" : "{\n  ";
    if (lead) {
        json_string(out, lead->key);
        out += ": ";
        out += lead->value;
        out += member;
    }
    out += "\"command\": ";
    json_string(out, r.command);
    out += member;
    out += "\"inputs\": ";
    json_members(out, r.inputs);
    out += member;
    out += "\"figures\": ";
    json_members(out, r.figures);
    if (r.warns || !r.notes.empty()) {
        out += member;
        out += "\"notes\": [";
        for (std::size_t k = 0; k < r.notes.size(); ++k) {
            if (k > 0) out += ", ";
            json_string(out, r.notes[k]);
        }
        out += "]";
    }
    std::vector<std::string> keys;
    for (const ResultTable& t : r.tables) {
        const bool arrays = t.grid;
        if (arrays) {
            out += member;
            json_string(out, t.key + "_columns");
            out += ": [";
            for (std::size_t k = 0; k < t.columns.size(); ++k) {
                if (k > 0) out += ", ";
                json_string(out, t.columns[k].key);
            }
            out += "]";
        }
        out += member;
        json_string(out, t.key);
        out += ": [";
        // Each column's key escaped once for the table: "key": .
        keys.clear();
        for (const Column& c : t.columns) {
            std::string& k = keys.emplace_back();
            json_string(k, c.key);
            k += ": ";
        }
        const values::TableView rows = t.view();
        const RowTerms no_terms;
        RowTermsCells cells(t.row_terms ? *t.row_terms : no_terms);
        // A schedule's rows by its fields: a payment number and a date, then amounts.
        const bool schedule_rows =
            !arrays && t.schedule && t.row_terms && t.columns.size() == values::kScheduleColumns &&
            t.columns[0].kind == Kind::number && t.columns[1].kind == Kind::date &&
            std::all_of(keys.begin(), keys.end(), [](const std::string& k) { return k.size() <= 40; });
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out += i > 0 ? row : (one_line ? "" : "\n    ");
            if (schedule_rows && i < t.schedule->filled() && t.schedule->rows()[i].number >= 0) {
                schedule_row(out, t.schedule->rows()[i], keys, t.columns, cells, i);
                continue;
            }
            out += arrays ? "[" : "{";
            const std::size_t width = rows.width(i);
            const std::size_t columns = t.data_columns();
            for (std::size_t k = 0; k < columns && k < width; ++k) {
                if (k > 0) out += ", ";
                if (!arrays) out += keys[k];
                json_value(out, rows.cell(i, k), t.columns[k].kind);
            }
            // A row without cells (the building did not reach it) has no rate either.
            if (t.row_terms && !arrays && width > 0) row_terms_members(out, cells, i);
            out += arrays ? "]" : "}";
        }
        out += rows.empty() || one_line ? "]" : "\n  ]";
    }
    out += one_line ? "}\n" : "\n}\n";
}

}  // namespace cli
