// --format json: one object with the command, its inputs, its figures, the
// screen's notes and the rows of each table.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/format.h"
#include "cli/json_object.h"
#include "cli/plain.h"
#include "cli/row_block.h"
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

// A schedule's rows straight from their fields, as json_value writes each
// cell: the payment number, the ISO date (null without one), the five
// amounts, the rate and the extra of the row. What stands between the values
// (the row's start, each key with the comma before it) is made once for the
// table and put whole.
class ScheduleRows {
  public:
    // For a table whose keys (escaped, each with its ": ") are at most 40 bytes.
    ScheduleRows(const std::vector<std::string>& keys, const std::vector<Column>& columns)
        : columns_(columns) {
        glue_[0].set("{" + keys[0]);
        for (std::size_t k = 1; k < 7; ++k) glue_[k].set(", " + keys[k]);
        glue_[7].set(std::string(", ") += kRateKey);
        glue_[8].set(std::string(", ") += kExtraKey);
    }

    // The row at `index` in `block` after `before` (the comma and line between rows).
    void put(RowBlock& block, const ShortText<16>& before, const values::ScheduleRow& row,
             RowTermsCells& cells, std::size_t index) const {
        char* p = before.put(block.start());
        p = glue_[0].put(p);
        p = std::to_chars(p, p + 12, row.number).ptr;
        p = glue_[1].put(p);
        if (row.day == values::kNoDay) {
            p = std::copy_n("null", 4, p);
        } else {
            *p++ = '"';
            if (char* end = values::put_iso_days(p, row.day)) {
                p = end;
            } else {
                append_iso(block.out_at(p), values::row_date(row));
                p = block.start();
            }
            *p++ = '"';
        }
        const double amounts[] = {row.balance, row.principal, row.interest, row.accrued, row.end};
        for (std::size_t k = 0; k < 5; ++k) {
            p = glue_[k + 2].put(p);
            const Kind kind = columns_[k + 2].kind;
            if (char* end =
                    kind == Kind::money ? values::put_quick_cents(p, amounts[k]) : nullptr) {
                p = end;
                continue;
            }
            std::string& out = block.out_at(p);
            const std::size_t at = out.size();
            append_plain(out, amounts[k], kind);
            if (out.size() == at) out += "null";
            p = block.start();
        }
        p = glue_[7].put(p);
        p = cells.rate_cell(block, p, index);
        p = glue_[8].put(p);
        p = cells.extra_cell(block, p, index);
        *p++ = '}';
        block.end_row(p);
    }

  private:
    const std::vector<Column>& columns_;
    ShortText<48> glue_[9];
};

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
            std::all_of(keys.begin(), keys.end(),
                        [](const std::string& k) { return k.size() <= 40; });
        std::optional<ScheduleRows> quick;
        if (schedule_rows) quick.emplace(keys, t.columns);
        const ShortText<16> first_before(one_line ? "" : "\n    "), before(row);
        RowBlock block(out);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (quick && i < t.schedule->filled() && t.schedule->rows()[i].number >= 0) {
                quick->put(block, i > 0 ? before : first_before, t.schedule->rows()[i], cells, i);
                continue;
            }
            block.flush();  // the long way from here
            out += i > 0 ? row : (one_line ? "" : "\n    ");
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
        block.flush();
        out += rows.empty() || one_line ? "]" : "\n  ]";
    }
    out += one_line ? "}\n" : "\n}\n";
}

}  // namespace cli
