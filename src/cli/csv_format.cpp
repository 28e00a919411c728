// --format csv: RFC 4180 (CRLF, quoted where needed) with a header row: the
// table's rows (a grid's cells a row each), or, without a table, one row of
// the inputs and figures (and the notes, of a subcommand that can warn);
// plain numbers with `.` decimals and no separators, ISO dates.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "cli/csv_rows.h"
#include "cli/format.h"
#include "cli/plain.h"
#include "cli/row_block.h"
#include "cli/row_terms_cells.h"
#include "cli/usage_error.h"
#include "values/number_format.h"
#include "values/quick_cents.h"

namespace cli {

namespace {

// A plain loop: find_first_of asks memchr once a character.
bool needs_quotes(std::string_view s) {
    for (char c : s)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void cell(std::string& out, std::string_view s) {
    if (!needs_quotes(s)) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void lead_cell(std::string& out, const LeadColumn* lead, bool header) {
    if (!lead) return;
    cell(out, header ? lead->key : lead->value);
    out += ',';
}

// A value's plain text as a cell, written in place: quoted afterwards in the
// rare text that needs it.
void value_cell(std::string& out, const values::Value& value, Kind kind) {
    const std::size_t at = out.size();
    append_plain(out, value, kind);
    if (std::holds_alternative<std::string>(value) &&
        needs_quotes(std::string_view(out).substr(at))) {
        const std::string text = out.substr(at);
        out.resize(at);
        cell(out, text);
    }
}

void check_one_table(const Result& r) {
    if (r.tables.size() > 1)
        throw UsageError("--format csv: a CSV file holds one table; ask for one of them");
}

// The columns of the loan, its inputs and figures (and notes), which a
// table's rows start with under these keys with kLoanPrefix before them.
constexpr std::string_view kLoanPrefix = "loan_";

// Calls key() with each name of the header row, the lead's left out.
template <class Key>
void header_keys(const Result& r, Key&& key) {
    const auto loan_keys = [&](std::string_view prefix) {
        std::string k;
        const auto prefixed = [&](std::string_view name) {
            if (prefix.empty()) {
                key(name);
            } else {
                key((k.assign(prefix) += name));
            }
        };
        for (const auto* items : {&r.inputs, &r.figures})
            for (const Item& item : *items) prefixed(item.key);
        if (r.warns) prefixed("notes");
    };
    if (r.tables.empty()) {
        loan_keys({});
        return;
    }
    loan_keys(kLoanPrefix);
    if (const ResultTable& t = r.tables.front(); t.grid && !t.columns.empty()) {
        for (const std::string& k : {t.columns[0].key, t.across_key, t.cell_key}) key(k);
    } else {
        for (std::size_t k = 0; k < t.data_columns(); ++k) key(t.columns[k].key);
        if (t.row_terms) {
            key("rate");
            key("extra");
        }
    }
}

// The rate and the extra that end the row at `index`, each after a comma.
void row_terms_cells(std::string& out, RowTermsCells& cells, std::size_t index) {
    out += ',';
    out += cells.rate(index);
    out += ',';
    cells.append_extra(out, index);
}

// An amount in cents at `p` in the row being put in `block`: the quick way,
// or appended the long way.
char* money_cell(RowBlock& block, char* p, double v) {
    if (char* end = values::put_quick_cents(p, v)) return end;
    append_plain(block.out_at(p), v, Kind::money);
    return block.start();
}

// A schedule's rows straight from their fields, as plain() writes each cell:
// the lead cell given (written with its comma), the payment number, the ISO
// date, the five amounts in cents, the rate and the extra of the row. A row's
// balance is the last row's end balance: the same number, its text copied.
void schedule_rows(std::string& out, std::string_view lead, const values::Schedule& schedule,
                   RowTermsCells& cells) {
    RowBlock block(out);
    const ShortText<256> quick_lead(lead);
    const bool lead_quick = quick_lead.size() == lead.size();
    ShortText<16> last_end;  // the text of the last row's end balance
    double last_end_value = 0;
    bool has_last_end = false;
    std::size_t index = 0;
    for (const values::ScheduleRow& row : schedule.rows()) {
        char* p = block.start();
        if (lead_quick) {
            p = quick_lead.put(p);
        } else {
            block.out_at(p) += lead;
            p = block.start();
        }
        p = std::to_chars(p, p + 12, row.number).ptr;
        *p++ = ',';
        if (row.day != values::kNoDay) {
            if (char* end = values::put_iso_days(p, row.day)) {
                p = end;
            } else {
                append_iso(block.out_at(p), values::row_date(row));
                p = block.start();
            }
        }
        *p++ = ',';
        if (has_last_end && std::bit_cast<std::uint64_t>(row.balance) ==
                                std::bit_cast<std::uint64_t>(last_end_value)) {
            p = last_end.put(p);
        } else {
            p = money_cell(block, p, row.balance);
        }
        for (const double v : {row.principal, row.interest, row.accrued}) {
            *p++ = ',';
            p = money_cell(block, p, v);
        }
        *p++ = ',';
        if (char* end = values::put_quick_cents(p, row.end)) {
            // At most 12 bytes, with the row's room after them.
            last_end.set_from_room(p, static_cast<std::size_t>(end - p));
            has_last_end = true;
            last_end_value = row.end;
            p = end;
        } else {
            has_last_end = false;
            p = money_cell(block, p, row.end);
        }
        *p++ = ',';
        p = cells.rate_cell(block, p, index);
        *p++ = ',';
        p = cells.extra_cell(block, p, index);
        *p++ = '\r';
        *p++ = '\n';
        block.end_row(p);
        ++index;
    }
}

}  // namespace

std::string render_csv(const Result& r) {
    std::string out;
    csv_header(out, r);
    csv_rows(out, r);
    return out;
}

void csv_header(std::string& out, const Result& r, const LeadColumn* lead) {
    check_one_table(r);
    lead_cell(out, lead, true);
    bool first = true;
    header_keys(r, [&](std::string_view k) {
        if (!first) out += ',';
        first = false;
        cell(out, k);
    });
    out += "\r\n";
}

void CsvKeys::take(const Result& r) {
    keys_.clear();
    header_keys(r, [&](std::string_view k) { keys_.emplace_back(k); });
    at_.clear();
    items_alone_ = r.tables.empty();
    warns_ = r.warns;
    for (const auto* items : {&r.inputs, &r.figures})
        for (const Item& item : *items) at_.push_back(item.key);
}

bool CsvKeys::same(const Result& r) const {
    if (r.tables.size() > 1) return false;
    if (items_alone_ && r.tables.empty() && r.warns == warns_ &&
        r.inputs.size() + r.figures.size() == at_.size()) {
        const auto here = [](const std::vector<Item>& items, const std::string_view* at) {
            for (std::size_t k = 0; k < items.size(); ++k)
                if (items[k].key.data() != at[k].data() || items[k].key.size() != at[k].size())
                    return false;
            return true;
        };
        if (here(r.inputs, at_.data()) && here(r.figures, at_.data() + r.inputs.size())) return true;
    }
    std::size_t at = 0;
    bool same = true;
    header_keys(r, [&](std::string_view k) {
        same = same && at < keys_.size() && keys_[at] == k;
        ++at;
    });
    return same && at == keys_.size();
}

// The cells of the loan's columns, comma between them: numbers the quick
// way takes and dates put together in a buffer and appended at once, any
// other cell by value_cell in its place.
void loan_cells(std::string& out, const Result& r) {
    bool first = true;
    char buf[512];
    char* p = buf;
    const auto flush = [&] {
        out.append(buf, static_cast<std::size_t>(p - buf));
        p = buf;
    };
    for (const auto* items : {&r.inputs, &r.figures})
        for (const Item& item : *items) {
            if (p - buf > 400) flush();  // room for a comma and a cell of 41 bytes at most
            if (!first) *p++ = ',';
            first = false;
            if (const auto* v = std::get_if<double>(&item.value)) {
                if (char* end = values::put_quick_plain(p, *v, plain_decimals(item.kind, *v))) {
                    p = end;
                    continue;
                }
            } else if (const auto* date = std::get_if<values::Date>(&item.value)) {
                if (char* end = put_iso(p, *date)) {
                    p = end;
                    continue;
                }
            }
            flush();
            value_cell(out, item.value, item.kind);
        }
    flush();
    if (r.warns) {
        std::string notes;
        for (const std::string& note : r.notes) notes += (notes.empty() ? "" : " ") + note;
        if (!first) out += ',';
        cell(out, notes);
    }
}

void csv_rows(std::string& out, const Result& r, const LeadColumn* lead) {
    check_one_table(r);
    if (r.tables.empty()) {
        lead_cell(out, lead, false);
        loan_cells(out, r);
        out += "\r\n";
        return;
    }
    // Each row of the table starts with the lead and the loan's cells, made once.
    std::string start;
    lead_cell(start, lead, false);
    loan_cells(start, r);
    start += ',';
    const auto lead_cell = [&start](std::string& row, const LeadColumn*, bool) { row += start; };
    const ResultTable& t = r.tables.front();
    if (t.grid && !t.columns.empty()) {
        const values::TableView rows = t.view();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string row_key = plain(rows.cell(i, 0), t.columns[0].kind);
            for (std::size_t k = 1; k < t.columns.size() && k < rows.width(i); ++k) {
                lead_cell(out, lead, false);
                cell(out, row_key);
                out += ',';
                cell(out, t.columns[k].key);
                out += ',';
                value_cell(out, rows.cell(i, k), t.columns[k].kind);
                out += "\r\n";
            }
        }
        return;
    }
    const RowTerms no_terms;
    RowTermsCells cells(t.row_terms ? *t.row_terms : no_terms);
    if (t.schedule && t.row_terms && t.columns.size() == values::kScheduleColumns) {
        std::string lead_text;
        lead_cell(lead_text, lead, false);
        schedule_rows(out, lead_text, *t.schedule, cells);
        // Rows the building did not reach: blank cells.
        for (std::size_t i = t.schedule->filled(); i < t.schedule->size(); ++i) {
            lead_cell(out, lead, false);
            out.append(values::kScheduleColumns + 1, ',');
            out += "\r\n";
        }
        return;
    }
    const values::TableView rows = t.view();
    const std::size_t columns = t.data_columns();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        lead_cell(out, lead, false);
        const std::size_t width = rows.width(i);
        for (std::size_t k = 0; k < columns; ++k) {
            if (k > 0) out += ',';
            if (k < width) value_cell(out, rows.cell(i, k), t.columns[k].kind);
        }
        if (t.row_terms) row_terms_cells(out, cells, i);
        out += "\r\n";
    }
}

}  // namespace cli
